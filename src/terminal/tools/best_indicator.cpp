#include "terminal/tools/best_indicator.h"

#include <cmath>

namespace {

constexpr double kTiny = 0.0001;

struct Sums {
    double total = 0, wins = 0, losses = 0;
    double bestDiff = 0, bestReturn = 0; // the largest price gain and its return
    double worstDiff = 0, worstReturn = 0;
    double gains = 0, drops = 0; // price differences
};

} // namespace

std::optional<RoundTripScore> ScoreRoundTrips(std::span<const calc_bar> bars, std::span<const TradeSignal> marks,
                                              int target)
{
    const size_t count = std::min(bars.size(), marks.size());
    size_t first = 0;
    while (first < count && marks[first] != TradeSignal::Buy)
        ++first;
    if (first == count)
        return std::nullopt;

    RoundTripScore result;
    Sums sums;
    double buySum = 0, buyAmount = 0, sellSum = 0, sellAmount = 0;
    bool lastSold = false, pending = false;
    const auto count_trip = [&](double diff) { ++(diff >= 0 ? result.wins : result.losses); };
    // Target 3 keeps its amount totals in whole numbers; a bar weighs by what it added to the total.
    const bool wholeAmounts = target == 3;
    const auto add = [wholeAmounts](const calc_bar& bar, double& sum, double& amounts) {
        const double before = amounts;
        amounts = wholeAmounts ? std::trunc(amounts + bar.amount) : amounts + bar.amount;
        sum += double(bar.close) * (wholeAmounts ? amounts - before : double(bar.amount));
    };
    for (size_t i = first; i < count; ++i) {
        if (marks[i] == TradeSignal::None) {
            pending = lastSold;
        } else if (marks[i] == TradeSignal::Sell) {
            add(bars[i], sellSum, sellAmount);
            lastSold = true;
        } else {
            // A trip whose buys or sells moved no money has no price and is passed over.
            if (pending && buyAmount >= kTiny && sellAmount >= kTiny) {
                const double bought = target <= 6 ? double(float(buySum / buyAmount)) : buySum / buyAmount;
                const double diff = sellSum / sellAmount - bought, r = diff / bought;
                count_trip(diff);
                sums.total += r;
                (r >= 0 ? sums.wins : sums.losses) += r;
                if (diff > sums.bestDiff)
                    sums.bestDiff = diff, sums.bestReturn = r;
                if (diff < sums.worstDiff)
                    sums.worstDiff = diff, sums.worstReturn = r;
                (diff >= 0 ? sums.gains : sums.drops) += diff;
            }
            if (pending)
                buySum = buyAmount = sellSum = sellAmount = 0;
            pending = false;
            add(bars[i], buySum, buyAmount);
            lastSold = false;
        }
    }

    // The trip open at the end.
    const calc_bar& last = bars[count - 1];
    const double sold = sellAmount < kTiny ? last.close : sellSum / sellAmount;
    const double bought = buyAmount < kTiny ? last.open : buySum / buyAmount;
    if (std::fabs(bought) < kTiny)
        return result.wins + result.losses > 0 ? std::optional(result) : std::nullopt;
    const double diff = sold - bought, half = diff / (2 * bought);
    count_trip(diff);
    const int trips = result.wins + result.losses;
    switch (target) {
    case 0: result.score = sums.total + half; break;
    case 1: result.score = (sums.total + half) / trips; break;
    case 2: result.score = sums.total + diff / bought - (diff > sums.bestDiff ? diff / bought : sums.bestReturn); break;
    case 3: result.score = (sums.wins + (half >= 0 ? half : 0)) / trips; break;
    case 4: result.score = (sums.losses + (half < 0 ? half : 0)) / trips; break;
    case 5: result.score = diff * 0.5 >= 0 && diff * 0.5 > sums.bestDiff ? half : sums.bestReturn; break;
    case 6: result.score = diff * 0.5 < 0 && diff * 0.5 < sums.worstDiff ? half : sums.worstReturn; break;
    case 7: {
        const double gains = sums.gains + (diff >= 0 ? diff * 0.5 : 0),
                     drops = sums.drops + (diff < 0 ? diff * 0.5 : 0);
        result.score = std::fabs(gains) < kTiny
                           ? drops
                           : (std::fabs(gains) - std::fabs(drops)) / (std::fabs(gains) + std::fabs(drops));
        break;
    }
    default: break;
    }
    return result;
}
