#include "terminal/kline/lines/regression.h"

#include <algorithm>

std::optional<Regression> FitRegression(const std::vector<kline_bar>& bars, int oneBar, int otherBar)
{
    Regression fit{std::min(oneBar, otherBar), std::max(oneBar, otherBar)};
    std::vector<int> traded;
    double meanBar = 0, meanClose = 0;
    for (int bar = fit.first; bar <= fit.last && bar < std::ssize(bars); ++bar) {
        if (IsEmptyBar(bars[bar]))
            continue;
        traded.push_back(bar);
        meanBar += (bar - meanBar) / double(traded.size());
        meanClose += (bars[bar].close - meanClose) / double(traded.size());
    }
    if (traded.size() < 2)
        return std::nullopt;

    double covariance = 0, variance = 0;
    for (const int bar : traded) {
        covariance += (bar - meanBar) * (bars[bar].close - meanClose);
        variance += (bar - meanBar) * (bar - meanBar);
    }
    fit.slope = covariance / variance;
    fit.middle = meanClose - fit.slope * meanBar;

    // The last bar widens the channel only when it holds the highest high or the lowest low.
    const int highest = std::ranges::max(traded, {}, [&](int bar) { return bars[bar].high; });
    const int lowest = std::ranges::min(traded, {}, [&](int bar) { return bars[bar].low; });
    fit.upper = bars[highest].high - fit.slope * highest;
    fit.lower = bars[lowest].low - fit.slope * lowest;
    traded.pop_back();
    for (const int bar : traded) {
        fit.upper = std::max(fit.upper, bars[bar].high - fit.slope * bar);
        fit.lower = std::min(fit.lower, bars[bar].low - fit.slope * bar);
    }
    return fit;
}
