// The computations that several formulas share, and those that are not a matter of series operations.
#pragma once

#include "libs/formula/catalogue/formula.h"

namespace formula {

struct MacdLines {
    Series dif, dea;
};
MacdLines Macd(const Series& close, int fast, int slow, int signal);
// Of the closes.
MacdLines Macd(const Input& in, int fast, int slow, int signal);

struct KdLines {
    Series k, d;
};
KdLines Stochastic(const Input& in, int window, int smoothK, int smoothD);

struct Band {
    Series middle, upper, lower;
};
Band Bollinger(const Series& close, int window, int deviations);

Series TypicalPrice(const Input& in);
Series TrueRange(const Input& in);
Series Rsi(const Series& close, int n);
// Per cent.
Series Bias(const Series& close, int window);
Series Momentum(const Series& close, int bars);

// Wilder's parabolic stop. The acceleration starts at `step` and grows by it, up to `limit`.
Series ParabolicStop(const Input& in, int window, double step, double limit);
// 1 at each trough and -1 at each peak of the closes that a move of the given fraction has confirmed; else 0.
Series TrendTurns(const Series& close, double reversal);

} // namespace formula
