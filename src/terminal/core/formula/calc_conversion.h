// Turns the terminal's records into the calculator's. The security's record must not be null.
#pragma once

#include "libs/formula/calc_data.h"
#include "terminal/core/caches/intraday_records.h"

#include <optional>
#include <span>
#include <vector>

std::vector<calc_bar> ConvertBarsForCalc(const stock_code_record* record, KLINE_PERIOD period,
                                         std::span<const kline_bar> bars);
// Likewise into the room that a caller of the data service gives, as many as it holds.
void ConvertBarsForCalc(const stock_code_record* record, KLINE_PERIOD period, std::span<const kline_bar> bars,
                        std::span<calc_bar> into);
// Day bars straight from the records of a Shenzhen or Shanghai day file as stored, oldest first, and then `newest`,
// as many as the room holds; the number written. The records may lie in the room's own end, as long as each bar ends
// before the next record begins.
size_t ConvertDayRecordsForCalc(const stock_code_record* record, std::span<const char> records,
                                const std::optional<kline_bar>& newest, std::span<calc_bar> into);
std::vector<calc_tick> ConvertTicksForCalc(std::span<const tick_trade> ticks, int date);
calc_quote ConvertQuoteForCalc(const stock_code_record* record, const quote_snapshot& quote);
calc_finance ConvertFinanceForCalc(const stock_code_record* record);

// The terminal counts share capital and financial figures in units of 10,000, the calculator singly.
constexpr float kCalcUnitsPerFigure = 10000;
