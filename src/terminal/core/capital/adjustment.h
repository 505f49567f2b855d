// Adjusts bars for dividends, bonus and rights shares and splits (复权), so that prices compare across them.
#pragma once

#include "terminal/core/securities/records.h"

#include <limits>
#include <span>

// Forward brings earlier bars to the level after each event, backward brings later bars to the level before it.
// While the setting TQType is 3, only the events up to (forward) or from (backward) the setting TqStart count.
enum class AdjustMode { None = 0, Forward = 1, Backward = 2, FixedForward = 3, FixedBackward = 4 };

// In place. Only the events up to the bar at `last` count. Indexes stay as they are; so do volumes and amounts
// without the setting VOLTQ. Bars of a week or longer are rebuilt from adjusted day bars where we have those.
void ApplyRightsAdjustment(const stock_code_record* record, std::span<kline_bar> bars, AdjustMode mode,
                           KLINE_PERIOD period, int last = std::numeric_limits<int>::max());
