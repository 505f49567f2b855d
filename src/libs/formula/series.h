// One value for each bar, and the operations from which every formula is written. NaN stands for no value.
// Gaps occur only before a series' first value, so each window operation is one pass, whatever its length.
#pragma once

#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace formula {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

class Series {
public:
    Series() = default;
    Series(size_t size, float value) : m_values(size, value) {}
    explicit Series(std::vector<float> values) : m_values(std::move(values)) {}

    size_t Size() const { return m_values.size(); }
    float operator[](size_t bar) const { return m_values[bar]; }
    float& operator[](size_t bar) { return m_values[bar]; }
    const float* Data() const { return m_values.data(); }
    float* Data() { return m_values.data(); }
    // Size() when it has no value at all.
    size_t FirstValue() const;
    std::vector<float> Take() && { return std::move(m_values); }

private:
    std::vector<float> m_values;
};

// Sets out[bar] = value(bar) for each bar from `first` to before `end`, eight bars at a time: the shape that the
// compiler turns into vector code. `value` must not read `out`.
template <typename T, typename Value>
void FillBars(T* __restrict out, size_t first, size_t end, Value value)
{
    constexpr size_t kBlock = 8;
    size_t bar = first;
    for (; bar + kBlock <= end; bar += kBlock) {
        for (size_t k = 0; k < kBlock; ++k)
            out[bar + k] = value(bar + k);
    }
    for (; bar < end; ++bar)
        out[bar] = value(bar);
}

// Sets values[bar] = change(values[bar]) for every bar, in the blocks of FillBars.
template <typename Change>
void ChangeBars(std::span<float> values, Change change)
{
    constexpr size_t kBlock = 8;
    float* value = values.data();
    size_t bar = 0;
    for (; bar + kBlock <= values.size(); bar += kBlock) {
        for (size_t k = 0; k < kBlock; ++k)
            value[bar + k] = change(value[bar + k]);
    }
    for (; bar < values.size(); ++bar)
        value[bar] = change(value[bar]);
}

// Arithmetic, bar by bar. The right side, and for + - * the left too, may be a number.

template <typename T>
concept Operand = std::same_as<T, Series> || std::is_arithmetic_v<T>;

template <Operand T>
float ValueAt(const T& operand, size_t bar)
{
    if constexpr (std::same_as<T, Series>)
        return operand[bar];
    else
        return float(operand);
}

Series Combine(Series left, const Operand auto& right, auto operation)
{
    for (size_t bar = 0; bar < left.Size(); ++bar)
        left[bar] = operation(left[bar], ValueAt(right, bar));
    return left;
}

// `fallback` where the divisor is 0.
Series Ratio(Series a, const Operand auto& b, float fallback)
{
    return Combine(std::move(a), b, [=](float x, float y) { return y == 0 && !std::isnan(x) ? fallback : x / y; });
}

// clang-format off
Series operator+(Series a, const Operand auto& b) { return Combine(std::move(a), b, std::plus()); }
Series operator-(Series a, const Operand auto& b) { return Combine(std::move(a), b, std::minus()); }
Series operator*(Series a, const Operand auto& b) { return Combine(std::move(a), b, std::multiplies()); }
Series operator/(Series a, const Operand auto& b) { return Ratio(std::move(a), b, 0); }
inline Series operator*(double a, Series b) { return std::move(b) * a; }

// Conditions are 1 or 0, and 0 where a side has no value.
Series operator>(Series a, const Operand auto& b) { return Combine(std::move(a), b, std::greater()); }
Series operator<(Series a, const Operand auto& b) { return Combine(std::move(a), b, std::less()); }
Series operator>=(Series a, const Operand auto& b) { return Combine(std::move(a), b, std::greater_equal()); }
Series operator<=(Series a, const Operand auto& b) { return Combine(std::move(a), b, std::less_equal()); }
inline Series operator&(Series a, const Series& b) { return std::move(a) * b; }
// clang-format on

Series Max(Series a, const Operand auto& b)
{
    return Combine(std::move(a), b, [](float x, float y) { return std::isnan(x) || x > y ? x : y; });
}

Series Min(Series a, const Operand auto& b)
{
    return Combine(std::move(a), b, [](float x, float y) { return std::isnan(x) || x < y ? x : y; });
}

inline Series Abs(Series x)
{
    return Combine(std::move(x), 0, [](float value, float) { return std::abs(value); });
}

Series If(Series condition, const Operand auto& yes, const Operand auto& no)
{
    for (size_t bar = 0; bar < condition.Size(); ++bar)
        condition[bar] = condition[bar] != 0 ? ValueAt(yes, bar) : ValueAt(no, bar);
    return condition;
}

// 1 on the bar at which `a` comes to lie above `b`. Both tests are made on every bar, so that the loop has no branch.
Series Cross(const Series& a, const Operand auto& b)
{
    Series crossed(a.Size(), 0);
    const float* left = a.Data();
    if constexpr (std::same_as<std::remove_cvref_t<decltype(b)>, Series>) {
        const float* right = b.Data();
        FillBars(crossed.Data(), 1, a.Size(),
                 [=](size_t bar) { return float((left[bar - 1] <= right[bar - 1]) & (left[bar] > right[bar])); });
    } else {
        const float level = float(b);
        FillBars(crossed.Data(), 1, a.Size(),
                 [=](size_t bar) { return float((left[bar - 1] <= level) & (left[bar] > level)); });
    }
    return crossed;
}

Series CrossBelow(const Series& a, const Operand auto& b)
{
    return Cross(a * -1, b * -1);
}

// Prices in whole thousandths. Moves of a price compare in these, since a float difference of two prices carries
// rounding: 13.27 - 13.26 comes out above 12.61 - 12.60.
constexpr float kPriceSteps = 1000;
Series PriceSteps(Series price);

// The value of `bars` bars before.
Series Ref(const Series& x, int bars);
// The change against the bar before.
Series Change(const Series& x);

// These have no value until the window is full, and none at all for a window below 1.
Series Ma(const Series& x, int window);
Series Sum(const Series& x, int window);
// Of a sample: divided by window - 1.
Series StandardDeviation(const Series& x, int window);
// The mean distance from the window's mean. It has no running form, so keep its windows short.
Series MeanDeviation(const Series& x, int window);

// The sum since the first value.
Series Total(Series x);

// One step of an average that starts at the first value and then takes in a share of each new one, in doubles.
// Several of them in one loop overlap, where one after the other each waits on its own last step.
class Smoothing {
public:
    // The average kept as a float once `value` is taken in; the value itself up to the first.
    float Add(float value, double share)
    {
        if (!m_started) {
            m_started = !std::isnan(value);
            m_average = value;
            return value;
        }
        m_average = m_average * (1 - share) + value * share;
        return float(m_average);
    }
    bool Started() const { return m_started; }

private:
    friend class StartedSmoothing;

    double m_average = 0;
    bool m_started = false;
};

// A Smoothing that has started, with its share fixed: the same steps without the test, and with the rest of the share
// worked out once, for the bars of a loop after the first value.
class StartedSmoothing {
public:
    StartedSmoothing(const Smoothing& started, double share)
        : m_average(started.m_average), m_share(share), m_rest(1 - share)
    {}
    float Add(float value)
    {
        m_average = m_average * m_rest + value * m_share;
        return float(m_average);
    }

private:
    double m_average;
    double m_share;
    double m_rest;
};

// The share of Ema, which an average takes in as a float.
inline float EmaShare(int n)
{
    return float(2 / (n + 1.0));
}

// These start at the first value. Each takes in a share of the new one: 2 / (n + 1), 1 / n, or the weight.
Series Ema(Series x, int n);
Series Sma(Series x, int n);
Series Dma(Series x, const Series& weight);

// Over as much of the window as there is; a window below 1 reaches back to the first bar.
Series Highest(const Series& x, int window);
Series Lowest(const Series& x, int window);

} // namespace formula
