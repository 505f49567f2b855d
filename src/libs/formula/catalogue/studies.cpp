#include "libs/formula/catalogue/studies.h"

#include <algorithm>

namespace formula {

// EMA(close, fast) - EMA(close, slow), and its EMA, in one pass: the three averages overlap.
MacdLines Macd(const Series& close, int fast, int slow, int signal)
{
    if (std::min({fast, slow, signal}) < 1) {
        Series dif = Ema(close, fast) - Ema(close, slow);
        Series dea = Ema(dif, signal);
        return {std::move(dif), std::move(dea)};
    }
    const float fastShare = EmaShare(fast), slowShare = EmaShare(slow), signalShare = EmaShare(signal);
    Series dif(close.Size(), 0), dea(close.Size(), 0);
    Smoothing fastAverage, slowAverage, difAverage;
    // DEA starts once DIF has a value, and so after both of its averages.
    size_t bar = 0;
    for (; bar < close.Size() && !difAverage.Started(); ++bar) {
        dif[bar] = fastAverage.Add(close[bar], fastShare) - slowAverage.Add(close[bar], slowShare);
        dea[bar] = difAverage.Add(dif[bar], signalShare);
    }
    StartedSmoothing fastRun(fastAverage, fastShare), slowRun(slowAverage, slowShare), difRun(difAverage, signalShare);
    for (; bar < close.Size(); ++bar) {
        const float difference = fastRun.Add(close[bar]) - slowRun.Add(close[bar]);
        dif[bar] = difference;
        dea[bar] = difRun.Add(difference);
    }
    return {std::move(dif), std::move(dea)};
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
