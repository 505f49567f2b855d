// What the market radar makes of the step from a security's previous quote to its current one.
#pragma once

#include "terminal/warnings/engine/signal_log.h"

#include <optional>

struct RadarStep {
    const stock_code_record& record;
    const quote_snapshot& before;
    const quote_snapshot& now;
    int elapsedMinutes;  // of today's trading
    int recentBigTrades; // within the options' minutes, this step's included
};

// Whether the step's last trade reaches the options' share of the tradable shares.
bool IsBigTrade(const RadarStep& step, const radar_options& options);
// The signal of highest priority that is switched on. A threshold signals when it is crossed, not while it holds.
std::optional<SignalType> DetectRadarSignal(const RadarStep& step, const radar_options& options);
