// The least-squares line through the closes of a range of bars, and the channel that holds their highs and lows.
#pragma once

#include "terminal/core/files/drawn_lines.h"
#include "terminal/kline/series/bar_series.h"

constexpr bool IsRegressionTool(DrawTool tool)
{
    return tool == DT_REG_BAND || tool == DT_REG_BAND_EXT || tool == DT_REG_LINE;
}

// Each of the three lines has the price `intercept + slope x bar`.
struct Regression {
    int first = 0;
    int last = 0;
    double slope = 0;
    double middle = 0;
    double upper = 0;
    double lower = 0;

    double PriceAt(double intercept, int bar) const { return intercept + slope * bar; }
};

// Between the two bars, in either order. Nothing for fewer than two bars.
std::optional<Regression> FitRegression(const std::vector<kline_bar>& bars, int oneBar, int otherBar);
