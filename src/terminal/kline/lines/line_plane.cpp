#include "terminal/kline/lines/line_plane.h"

namespace {

constexpr char kPricePaneName[] = "STANDK";

void SetSecurity(drawn_line& line, const SecurityId& security)
{
    line.market = uint8_t(security.market);
    line.code = security.code;
}

bool HaveSameSecurity(const drawn_line& a, const drawn_line& b)
{
    return a.market == b.market && a.code == b.code;
}

} // namespace

LinePlane::LinePlane(const KLineChart& chart, int pane)
    : m_chart(chart), m_plot(chart.panes[pane].rects.plot), m_map(chart.PaneMap(pane))
{
    const kline_item& first = *chart.panes[pane].items.front();
    const bool prices = first.key.kind == ItemKind::Price;
    if (prices)
        m_priceBars = first.bars.get();
    SetSecurity(m_owner, first.key.IsOverlay() ? first.key.overlay : chart.series.Security());
    m_owner.paneName = prices ? kPricePaneName : first.Name();
    m_owner.period = uint16_t(chart.series.Period());
}

LinePlane::View LinePlane::ViewNow() const
{
    const BarWindow& window = Window();
    return {m_plot,
            window.First(),
            window.Count(),
            window.Count() > 0 ? window.X(window.First()) : 0,
            window.Step(),
            m_chart.series.Count(),
            m_map.YToValue(m_plot.top()),
            m_map.YToValue(m_plot.bottom()),
            m_priceBars,
            m_priceBars && !m_priceBars->empty() ? m_priceBars->back().close : 0};
}

drawn_line LinePlane::NewLine(DrawTool tool) const
{
    drawn_line line = m_owner;
    line.tool = tool;
    return line;
}

bool LinePlane::Shows(const drawn_line& line) const
{
    return !line.hidden && line.period == m_owner.period && HaveSameSecurity(line, m_owner) &&
           line.paneName == m_owner.paneName && Window().Count() > 0;
}

std::optional<int> LinePlane::AnchorBar(const drawn_line& line, int anchor) const
{
    return m_chart.series.DateToBar(int32_t(anchor == 0   ? line.date0
                                            : anchor == 1 ? line.shape.date1
                                                          : line.shape.date2));
}

float LinePlane::AnchorPrice(const drawn_line& line, int anchor)
{
    return anchor == 0 ? line.price0 : anchor == 1 ? line.shape.price1 : line.shape.price2;
}

std::optional<QPoint> LinePlane::GetDrawnPointXY(const drawn_line& line, int anchor) const
{
    const std::optional<int> bar = AnchorBar(line, anchor);
    return bar ? std::optional(QPoint(Window().X(*bar), Y(AnchorPrice(line, anchor)))) : std::nullopt;
}

void LinePlane::SetDrawnPoint(drawn_line& line, int anchor, QPoint point) const
{
    SetAnchorBar(line, anchor, Window().BarAtX(point.x()));
    SetAnchorY(line, anchor, point.y());
}

void LinePlane::Shift(drawn_line& line, QPoint offset) const
{
    int bars = Window().Step() > 0 ? qRound(offset.x() / Window().Step()) : 0;
    for (int anchor = 0; anchor < AnchorCount(line.tool); ++anchor) {
        if (const std::optional<int> bar = AnchorBar(line, anchor))
            bars = std::clamp(bars, -*bar, m_chart.series.Count() - 1 - *bar);
    }
    for (int anchor = 0; anchor < AnchorCount(line.tool); ++anchor) {
        if (const std::optional<int> bar = AnchorBar(line, anchor); bar && bars != 0)
            SetAnchorBar(line, anchor, *bar + bars);
        if (offset.y() != 0)
            SetAnchorY(line, anchor, Y(AnchorPrice(line, anchor)) + offset.y());
    }
}

void LinePlane::SetAnchorBar(drawn_line& line, int anchor, int bar) const
{
    const auto date = uint32_t(m_chart.series.Bars()[bar].date);
    if (anchor == 0)
        line.date0 = date;
    else if (anchor == 1)
        line.shape.date1 = date;
    else
        line.shape.date2 = date;
}

void LinePlane::SetAnchorY(drawn_line& line, int anchor, int y) const
{
    SetAnchorPrice(line, anchor, float(m_map.YToValue(y)));
}

void LinePlane::SetAnchorPrice(drawn_line& line, int anchor, float price)
{
    if (anchor == 0)
        line.price0 = price;
    else if (anchor == 1)
        line.shape.price1 = price;
    else
        line.shape.price2 = price;
}

bool IsLineOf(const drawn_line& line, const SecurityId& security)
{
    drawn_line wanted;
    SetSecurity(wanted, security);
    return HaveSameSecurity(line, wanted);
}
