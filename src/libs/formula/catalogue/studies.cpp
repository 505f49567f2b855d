#include "libs/formula/catalogue/studies.h"

#include <algorithm>

namespace formula {

namespace {

// EMA(close, fast) - EMA(close, slow), and its EMA, in one pass over the closes that `closeAt` gives: the three
// averages overlap. Each period is at least 1.
template <typename CloseAt>
MacdLines MacdPass(size_t size, const CloseAt& closeAt, int fast, int slow, int signal)
{
    const float fastShare = EmaShare(fast), slowShare = EmaShare(slow), signalShare = EmaShare(signal);
    Series dif(size, 0), dea(size, 0);
    Smoothing fastAverage, slowAverage, difAverage;
    // DEA starts once DIF has a value, and so after both of its averages.
    size_t bar = 0;
    for (; bar < size && !difAverage.Started(); ++bar) {
        const float close = closeAt(bar);
        dif[bar] = fastAverage.Add(close, fastShare) - slowAverage.Add(close, slowShare);
        dea[bar] = difAverage.Add(dif[bar], signalShare);
    }
    StartedSmoothing fastRun(fastAverage, fastShare), slowRun(slowAverage, slowShare), difRun(difAverage, signalShare);
    for (; bar < size; ++bar) {
        const float close = closeAt(bar);
        const float difference = fastRun.Add(close) - slowRun.Add(close);
        dif[bar] = difference;
        dea[bar] = difRun.Add(difference);
    }
    return {std::move(dif), std::move(dea)};
}

bool HasPeriodBelowOne(int fast, int slow, int signal)
{
    return std::min({fast, slow, signal}) < 1;
}

} // namespace

MacdLines Macd(const Series& close, int fast, int slow, int signal)
{
    if (HasPeriodBelowOne(fast, slow, signal)) {
        Series dif = Ema(close, fast) - Ema(close, slow);
        Series dea = Ema(dif, signal);
        return {std::move(dif), std::move(dea)};
    }
    return MacdPass(
        close.Size(), [&close](size_t bar) { return close[bar]; }, fast, slow, signal);
}

// The closes straight from the bars: the averages' pass waits on its additions and has room for the reads, where a
// column of closes first would take a pass of its own. A filler needs the column's rule, and then takes it.
MacdLines Macd(const Input& in, int fast, int slow, int signal)
{
    if (HasPeriodBelowOne(fast, slow, signal))
        return Macd(in.Close(), fast, slow, signal);
    const std::span<const calc_bar> bars = in.Bars();
    bool filler = false;
    MacdLines macd = MacdPass(
        bars.size(),
        [&](size_t bar) {
            filler |= Input::IsFiller(bars[bar]);
            return bars[bar].close;
        },
        fast, slow, signal);
    if (filler)
        return Macd(in.Close(), fast, slow, signal);
    return macd;
}

KdLines Stochastic(const Input& in, int window, int smoothK, int smoothD)
{
    const Series lowest = Lowest(in.Low(), window);
    Series k = Sma(Ratio(in.Close() - lowest, Highest(in.High(), window) - lowest, 0.5) * 100, smoothK);
    Series d = Sma(k, smoothD);
    return {std::move(k), std::move(d)};
}

Band Bollinger(const Series& close, int window, int deviations)
{
    const Series middle = Ma(close, window);
    const Series width = StandardDeviation(close, window) * deviations;
    return {middle, middle + width, middle - width};
}

Series TypicalPrice(const Input& in)
{
    return (in.High() + in.Low() + in.Close()) / 3;
}

Series TrueRange(const Input& in)
{
    const Series lastClose = Ref(in.Close(), 1);
    return Max(in.High(), lastClose) - Min(in.Low(), lastClose);
}

Series Rsi(const Series& close, int n)
{
    const Series change = Change(close);
    return Ratio(Sma(Max(change, 0), n), Sma(Abs(change), n), 0.5) * 100;
}

Series Bias(const Series& close, int window)
{
    const Series average = Ma(close, window);
    return (close - average) / average * 100;
}

Series Momentum(const Series& close, int bars)
{
    return close - Ref(close, bars);
}

Series ParabolicStop(const Input& in, int window, double step, double limit)
{
    const Series high = in.High(), low = in.Low(), close = in.Close();
    Series stops(close.Size(), kNone);
    const size_t first = close.FirstValue();
    const size_t start = first + std::max(window, 1);
    if (start >= close.Size())
        return stops;

    bool rising = close[start - 1] >= close[first];
    const double highest = Highest(high, window)[start - 1], lowest = Lowest(low, window)[start - 1];
    double stop = rising ? lowest : highest;
    double extreme = rising ? highest : lowest;
    double acceleration = step;
    for (size_t bar = start; bar < close.Size(); ++bar) {
        if (rising ? low[bar] < stop : high[bar] > stop) {
            stop = rising ? std::max<double>(extreme, high[bar]) : std::min<double>(extreme, low[bar]);
            rising = !rising;
            extreme = rising ? high[bar] : low[bar];
            acceleration = step;
        } else if (rising ? high[bar] > extreme : low[bar] < extreme) {
            extreme = rising ? high[bar] : low[bar];
            acceleration = std::min(acceleration + step, limit);
        }
        stops[bar] = float(stop);
        // The next stop never enters the range of the last two bars.
        stop += acceleration * (extreme - stop);
        stop = rising ? std::min<double>({stop, low[bar], low[bar - 1]})
                      : std::max<double>({stop, high[bar], high[bar - 1]});
    }
    return stops;
}

Series TrendTurns(const Series& close, double reversal)
{
    enum { Unknown, Rising, Falling } trend = Unknown;
    Series turns(close.Size(), 0);
    size_t peak = close.FirstValue(), trough = peak;
    for (size_t bar = peak; bar < close.Size(); ++bar) {
        if (close[bar] > close[peak])
            peak = bar;
        if (close[bar] < close[trough])
            trough = bar;
        if (trend != Rising && close[bar] > close[trough] && close[bar] >= close[trough] * (1 + reversal)) {
            turns[trough] = 1;
            trend = Rising;
            peak = bar;
        } else if (trend != Falling && close[bar] < close[peak] && close[bar] <= close[peak] * (1 - reversal)) {
            turns[peak] = -1;
            trend = Falling;
            trough = bar;
        }
    }
    return turns;
}

} // namespace formula
