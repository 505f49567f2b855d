// The day bars that the server has sent since the login, so that a chart need not ask for a page twice.
// A page is g_barPageSize bars, oldest first; page 1 is the newest. Other periods are not kept.
#pragma once

#include "terminal/core/securities/records.h"

#include <span>
#include <vector>

// As a page number: all bars at once.
constexpr int kWholeHistory = 1000;

// Up to `maximum` bars from the start of that page; none when it is not there.
std::vector<kline_bar> ReadBarCache(const stock_code_record* record, KLINE_PERIOD period, int page, int maximum);
// Keeps the page when it is the next one. With Day_WriteDisk the finished days also go into the local day file.
void WriteBarCache(const stock_code_record* record, KLINE_PERIOD period, int page, std::span<const kline_bar> bars);
