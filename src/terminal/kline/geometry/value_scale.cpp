#include "terminal/kline/geometry/value_scale.h"

#include "terminal/kline/geometry/pane_layout.h"

ValueRange ValueRange::WithMargins() const
{
    if (IsEmpty())
        return *this;
    ValueRange range{min - Span() * 0.02, max};

    // The larger the values, the wider a range must be not to count as flat.
    const double size = std::abs(std::trunc(range.max)) + std::abs(std::trunc(range.min));
    if (range.Span() < std::min(size * 0.001, 2.0)) {
        const double margin = std::min(size * 0.0005, 1.0);
        range.max = (range.min + range.max) / 2 + margin;
        range.min = (range.min + range.max) / 2 - margin;
    }
    if (range.Span() <= kValueTolerance)
        range = {range.min - kValueTolerance / 10, range.max + kValueTolerance / 10};
    return range;
}

ValueMap::ValueMap(const QRect& plot, const ValueRange& range, Form form)
    : m_form(form), m_top(plot.top()), m_bottom(BottomOf(plot))
{
    if (range.IsEmpty())
        return;
    m_min = Transform(range.min);
    if (const double span = Transform(range.max) - m_min; span > 0)
        m_scale = std::max(plot.height(), 1) / span;
}

double ValueMap::YToValue(int y) const
{
    const double value = (m_form == Form::Mirrored ? y - m_top : m_bottom - y) / m_scale + m_min;
    return m_form == Form::Logarithmic ? std::pow(10, value) : value;
}
