// How the search for the best trading system scores one set of parameter values: the round trips between runs of
// buy and sell signals, priced at the amount-weighted closes of their bars.
#pragma once

#include "libs/formula/calc_data.h"
#include "terminal/tools/param_test.h"

#include <optional>
#include <span>

struct RoundTripScore {
    double score = 0;
    int wins = 0, losses = 0;
};

// Nothing when no buy signal fires. Targets as kSystemTargetNames; the trip still open at the end counts half, but
// for target 2.
std::optional<RoundTripScore> ScoreRoundTrips(std::span<const calc_bar> bars, std::span<const TradeSignal> marks,
                                              int target);
