#include "libs/formula/series.h"

#include <algorithm>

namespace formula {
namespace {

// The window fills, and then slides: the additions of one loop over all bars, in the same order, without its tests.
Series WindowSum(const Series& x, int window, double factor)
{
    if (window < 1)
        return Series(x.Size(), kNone);
    const size_t first = x.FirstValue(), size = x.Size();
    const size_t filled = first + size_t(window) - 1; // the first bar with a full window
    // Every bar is written: the bars before the full window have no value.
    Series sums(size, 0);
    const float* in = x.Data();
    float* out = sums.Data();
    FillBars(out, 0, std::min(filled, size), [](size_t) { return kNone; });
    double sum = 0;
    for (size_t bar = first; bar < size && bar <= filled; ++bar)
        sum += in[bar];
    if (filled < size)
        out[filled] = float(sum * factor);
    for (size_t bar = filled + 1; bar < size; ++bar) {
        sum += double(in[bar]) - in[bar - size_t(window)];
        out[bar] = float(sum * factor);
    }
    return sums;
}

Series Smooth(Series x, const Operand auto& weight)
{
    Smoothing average;
    for (size_t bar = 0; bar < x.Size(); ++bar)
        x[bar] = average.Add(x[bar], ValueAt(weight, bar));
    return x;
}

// Cut into blocks of the window's length, each window is the tail of one block and the head of the next.
Series Extreme(const Series& x, int window, auto better)
{
    Series extremes = x;
    const size_t first = x.FirstValue();
    const size_t length = window < 1 ? x.Size() : size_t(window);
    for (size_t start = first; start < x.Size(); start += length) {
        const size_t end = std::min(start + length, x.Size());
        for (size_t bar = start + 1; bar < end; ++bar)
            extremes[bar] = better(extremes[bar - 1], x[bar]);
        if (start == first)
            continue;
        float tail = x[start - 1];
        for (size_t back = 1; back < length; ++back) {
            tail = better(tail, x[start - back]);
            if (const size_t bar = start - back + length - 1; bar < end)
                extremes[bar] = better(extremes[bar], tail);
        }
    }
    return extremes;
}

} // namespace

size_t Series::FirstValue() const
{
    return std::ranges::find_if(m_values, [](float value) { return !std::isnan(value); }) - m_values.begin();
}

Series PriceSteps(Series price)
{
    return Combine(std::move(price), 0, [](float value, float) { return std::round(value * kPriceSteps); });
}

Series Ref(const Series& x, int bars)
{
    Series earlier(x.Size(), kNone);
    const size_t distance = std::max(bars, 0);
    for (size_t bar = distance; bar < x.Size(); ++bar)
        earlier[bar] = x[bar - distance];
    return earlier;
}

Series Change(const Series& x)
{
    return x - Ref(x, 1);
}

Series Ma(const Series& x, int window)
{
    return WindowSum(x, window, 1.0 / std::max(window, 1));
}

Series Sum(const Series& x, int window)
{
    return WindowSum(x, window, 1);
}

Series StandardDeviation(const Series& x, int window)
{
    Series deviations(x.Size(), kNone);
    if (window < 2)
        return deviations;
    const size_t first = x.FirstValue();
    // Measured from the first value, so that the squares of high prices do not swallow small moves.
    const auto offset = [&](size_t bar) { return double(x[bar]) - x[first]; };
    double sum = 0;
    double squares = 0;
    for (size_t bar = first; bar < x.Size(); ++bar) {
        const size_t held = bar - first + 1;
        const double leaving = held > size_t(window) ? offset(bar - window) : 0;
        sum += offset(bar) - leaving;
        squares += offset(bar) * offset(bar) - leaving * leaving;
        if (held >= size_t(window))
            deviations[bar] = float(std::sqrt(std::max(squares - sum * sum / window, 0.0) / (window - 1)));
    }
    return deviations;
}

Series MeanDeviation(const Series& x, int window)
{
    Series deviations = Ma(x, window);
    for (size_t bar = deviations.FirstValue(); bar < x.Size(); ++bar) {
        double distances = 0;
        for (int back = 0; back < window; ++back)
            distances += std::abs(x[bar - back] - deviations[bar]);
        deviations[bar] = float(distances / window);
    }
    return deviations;
}

Series Total(Series x)
{
    double sum = 0;
    for (size_t bar = x.FirstValue(); bar < x.Size(); ++bar)
        x[bar] = float(sum += x[bar]);
    return x;
}

Series Ema(Series x, int n)
{
    return n < 1 ? Series(x.Size(), kNone) : Smooth(std::move(x), EmaShare(n));
}

Series Sma(Series x, int n)
{
    return n < 1 ? Series(x.Size(), kNone) : Smooth(std::move(x), 1.0 / n);
}

Series Dma(Series x, const Series& weight)
{
    return Smooth(std::move(x), Min(weight, 1));
}

Series Highest(const Series& x, int window)
{
    return Extreme(x, window, [](float a, float b) { return std::max(a, b); });
}

Series Lowest(const Series& x, int window)
{
    return Extreme(x, window, [](float a, float b) { return std::min(a, b); });
}

} // namespace formula
