// Between values and heights: the range of a pane, its margins, and the kinds of price axis.
#pragma once

#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>

// Values nearer than this are the same.
constexpr double kValueTolerance = 0.0001;

// Percentage and Logarithmic change the scale; the others only its labels.
enum class AxisKind { Ordinary, Ratio, EqualParts, Percentage, Logarithmic, GoldenSection };
constexpr int kAxisKindCount = 6;

constexpr AxisKind AxisKindOf(int64_t code)
{
    return code >= 0 && code < kAxisKindCount ? AxisKind(code) : AxisKind::Ordinary;
}

// Starts empty.
struct ValueRange {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    bool IsEmpty() const { return min > max; }
    double Span() const { return max - min; }

    void Include(double value)
    {
        if (!std::isfinite(value))
            return;
        min = std::min(min, value);
        max = std::max(max, value);
    }

    void Include(const ValueRange& other)
    {
        Include(other.min);
        Include(other.max);
    }

    // With room at the bottom, and never flat.
    ValueRange WithMargins() const;
};

// A range laid over a plot rectangle.
class ValueMap {
public:
    enum class Form { Linear, Logarithmic, Mirrored };

    ValueMap(const QRect& plot, const ValueRange& range, Form form = Form::Linear);

    // 0 for a value that is absurdly far outside.
    int ValueToY(double value) const
    {
        constexpr double kFarthest = 1e7;
        const double height = (Transform(value) - m_min) * m_scale;
        if (!(std::abs(height) < kFarthest))
            return 0;
        return int(m_form == Form::Mirrored ? m_top + height + 0.5 : m_bottom - height + 0.5);
    }
    int operator()(double value) const { return ValueToY(value); }
    double YToValue(int y) const;

    // Pixels for a unit of value.
    double Scale() const { return m_scale; }

private:
    double Transform(double value) const
    {
        return m_form == Form::Logarithmic ? std::log10(std::max(value, kValueTolerance)) : value;
    }

    Form m_form;
    int m_top;
    int m_bottom;
    double m_min = 0;
    double m_scale = 1;
};
