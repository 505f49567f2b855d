// Serves the terminal's data to the formula calculator and to selection plug-ins.
#pragma once

#include "libs/formula/calc_data.h"
#include "terminal/core/securities/markets.h"

#include <functional>

// A CalcDataCallback. Gives the number of records for bars, else 1, or 0 for a request that cannot be served.
// The caller answers for the size of the buffer.
int32_t ServeCalcDataRequest(const char* code, int16_t market, int16_t request, void* buffer, int16_t count,
                             tag_NTime start, tag_NTime end, uint8_t adjust, uintptr_t extra);

// Asks the quote server for these quotes, as SerialOwner::FormulaBridge. CQuoteSession sets it.
inline std::function<void(const std::vector<SecurityId>& securities, int purpose)> g_requestCalcQuotes;
