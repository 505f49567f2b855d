#include "terminal/controls/draw/canvas.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/settings/warning_settings.h"
#include "terminal/quote_units/intraday/intraday_painter.h"
#include "terminal/quote_units/intraday/zst_unit.h"
#include "terminal/units/unit_table.h"

void CZstUnit::Layout()
{
    const CellFont& font = g_drawKit.GetFont(KitFont::Chart);
    const int margin = std::max(55, font.Width(u"-000.00%") + 4);
    m_chart.lowerPane = IsDsStock() ? LowerPane::None : m_wantedLowerPane;
    m_chart.panes =
        IntradayPanes::Arrange(size(), m_chart.size, m_chart.lowerPane != LowerPane::None, margin, font.Height());
    const auto session = m_halfDay && !IsDsStock() ? std::optional(GetCurrentSessionIndex(Sessions())) : std::nullopt;
    m_chart.axis = TimeAxis(m_chart.panes.left, m_chart.panes.right, Sessions(), int(m_chart.days.size()), session);
    if (!Record())
        return;

    if (!IsIndex())
        m_chart.ComputeVolumeRatios(Record()->averageMinuteVolume);
    std::vector<float> mustShow;
    if (const quote_snapshot quote = Quote(); IsLive() && !m_chart.replayEnd)
        mustShow = {quote.high, quote.low};
    if (g_intradayOptions.limitAxis)
        for (const PriceLimit limit : {PriceLimit::Upper, PriceLimit::Lower})
            mustShow.push_back(CalcPriceLimit(Record(), m_chart.Reference(), limit));
    m_chart.ComputeScales(mustShow);
}

void CZstUnit::Rescale()
{
    Layout();
    Invalidate();
}

bool CZstUnit::IsTooSmall() const
{
    return IsBig() ? width() < 125 || height() < 58 : width() < 70 || height() < 48;
}

bool CZstUnit::HasCornerMenu() const
{
    return IsBig() && (!IsLive() || (InAnalysisView() && IsDeepQuoteStock(Record())));
}

std::vector<ColoredText> CZstUnit::Title() const
{
    return IntradayTitle(*Record(), m_chart, {InAnalysisView(), IsLive(), width() > 300, m_halfDay && !IsDsStock()});
}

void CZstUnit::Draw(Canvas& canvas)
{
    if (m_chart.size == ChartSize::Multi)
        canvas.DrawRect(rect());
    if (!Record())
        return;
    if (m_chart.size == ChartSize::Small && g_settings.leftHqInfo && InAnalysisView())
        canvas.DrawLine(width() - 1, 0, width() - 1, height());
    if (IsTooSmall())
        return canvas.DrawLine(0, 0, 0, height());

    DrawIntradayChart(canvas, m_chart, width());
    if (m_chart.size != ChartSize::Small)
        DrawTitle(canvas);
    if (IsBig())
        DrawSideColumnButton(canvas, m_chart.panes.right);
    if (HasCornerMenu())
        canvas.PrintTextRight(m_chart.panes.right, m_chart.panes.bottom + 2, SchemeColor(ColorSlot::ChartText),
                              width() - m_chart.panes.right - 3, IsLive() ? "布局▲" : "操作▲");
    if (m_chart.HasReference()) {
        DrawWarningPrices(canvas);
        DrawMineMarks(canvas);
    }
}

void CZstUnit::DrawTitle(Canvas& canvas) const
{
    constexpr int kGap = 6;
    constexpr int kButtonRoom = 16;
    const int end = m_chart.panes.right - (IsBig() ? kButtonRoom : 0);
    if (IsSelected() && m_chart.size == ChartSize::Multi)
        canvas.FillBar(RectOf(1, 1, m_chart.panes.right, m_chart.panes.priceTop), KitFill::Highlight);
    int x = m_chart.panes.left + 3 - kGap;
    for (const ColoredText& item : Title()) {
        x += item.joined ? 0 : kGap;
        if (x + canvas.Font().Width(item.text) > end)
            break;
        x += canvas.PrintText(x, 3, item.color, item.text).width();
    }
}

void CZstUnit::DrawWarningPrices(Canvas& canvas) const
{
    for (const price_warn_entry& entry : g_priceWarnList) {
        if (entry.market != Record()->market || entry.code.View() != Record()->code.View())
            continue;
        for (const float price : {float(entry.upperPrice), float(entry.lowerPrice)}) {
            const int y = m_chart.price.Y(price);
            if (price >= kMinPrice && price >= m_chart.price.low && price <= m_chart.price.high)
                canvas.DrawDottedLine(m_chart.panes.left + 1, y, m_chart.panes.right, y,
                                      SchemeColor(ColorSlot::ChartText), 3);
        }
    }
}

QRect CZstUnit::MarkRect(const zst_mine_mark& mark) const
{
    const int x = std::min(m_chart.axis.MinuteToX(mark.minute), m_chart.panes.right - 8);
    return {x - 7, m_chart.panes.priceTop + 2, 14, 18};
}

void CZstUnit::DrawMineMarks(Canvas& canvas) const
{
    for (const zst_mine_mark& mark : m_mines.Marks()) {
        if (m_halfDay && std::ranges::none_of(m_chart.axis.Sessions(), [&](const TimeAxis::Session& session) {
                return mark.minute >= session.time.open && mark.minute <= session.time.close;
            }))
            continue;
        const QPoint at = MarkRect(mark).center() - QPoint(0, 2);
        const QPoint diamond[] = {at + QPoint(0, -4), at + QPoint(4, 0), at + QPoint(0, 4), at + QPoint(-4, 0)};
        const ColorSlot slot = mark.titles.size() > 1 ? ColorSlot::Up : ColorSlot::Indicator2;
        canvas.SelectPen(Pen{SchemeColor(slot)});
        canvas.DrawPolygon(diamond, SchemeColor(slot));
    }
}

void CZstUnit::DrawOverlay(Canvas& canvas)
{
    if (!Record() || IsTooSmall() || !m_chart.HasReference())
        return;
    const IntradayPanes& panes = m_chart.panes;
    const Pen cursorPen = g_drawKit.GetPen(KitPen::ChartText);
    if (m_rangeMark)
        canvas.DrawDottedLine(*m_rangeMark, panes.priceTop, *m_rangeMark, panes.bottom,
                              SchemeColor(ColorSlot::DrawingTool), 4);
    if (m_drag && m_drag->IsRange())
        canvas.DrawRectEx(QRect(m_drag->from, m_drag->to).normalized(), cursorPen);
    if (!m_pointer)
        return;
    if (m_following) {
        canvas.DrawLineEx(m_pointer->x(), panes.priceTop, m_pointer->x(), panes.bottom, cursorPen);
        canvas.DrawLineEx(panes.left, m_pointer->y(), panes.right, m_pointer->y(), cursorPen);
    }
    DrawCursorLabels(canvas, m_chart, width(), *m_pointer);
    if (m_following && IsSettled())
        DrawInfoBox(canvas, m_pointer->x());
}

void CZstUnit::DrawInfoBox(Canvas& canvas, int x) const
{
    const std::vector<InfoRow> rows = DescribeMinute(*Record(), m_chart, x);
    const int line = canvas.Font().Height();
    const QRect box(0, 0, m_chart.panes.left + 1, int(rows.size()) * (2 * line + 2) + 4);
    canvas.FillBar(box, KitFill::Background);
    canvas.DrawRect(box);
    for (int y = 2; const InfoRow& row : rows) {
        canvas.PrintText(2, y, SchemeColor(ColorSlot::ChartText), row.caption);
        canvas.PrintTextRight(0, y + line, row.value.color, box.width() - 3, row.value.text);
        y += 2 * line + 2;
    }
}
