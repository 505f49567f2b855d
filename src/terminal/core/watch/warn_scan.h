// Which securities the market radar and the condition warnings look at, and how a radar signal is coloured.
#pragma once

#include "terminal/core/securities/markets.h"

// While a radar unit exists, the radar scans even when it is switched off.
inline int g_radarUnitCount = 0;

// Each is empty while its warning is off, and holds no security without a previous close.
struct WarnScanList {
    StockList radar; // in table order
    StockList conditions;
};
WarnScanList BuildWarnScanList();

// The position in g_priceWarnList, or -1.
int FindStockWarnEntry(StockIndex stock);

enum class SignalTone { Rising, Falling, Neutral };
// Some types of signal go either way: their direction is 0 for up and 1 for down.
SignalTone GetRadarSignalTone(int type, int direction);
