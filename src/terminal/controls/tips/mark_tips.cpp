#include "terminal/controls/tips/mark_tips.h"

#include "terminal/controls/draw/canvas.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/securities/stock_table.h"

namespace {

ColorSlot GetMarkSymbolColor(int mark)
{
    if (mark == 2 || mark == 5)
        return ColorSlot::Up;
    return mark == 3 || mark == 6 ? ColorSlot::Indicator3 : ColorSlot::InfoText;
}

} // namespace

void CMarkTips::AddRegion(const QRect& rect, const stock_code_record* record, const QWidget* window)
{
    if (record)
        m_regions.push_back({rect, record->Id(), window, window == nullptr});
}

// A closed window's regions have lost their window too, and so go with these.
void CMarkTips::RemoveWindowRegions(const QWidget* window)
{
    std::erase_if(m_regions, [window](const Region& region) { return !region.window || region.window == window; });
}

std::optional<QString> CMarkTips::GetTextAt(QPoint point, const QWidget* window) const
{
    for (const auto& [rect, security, owner, everyWindow] : m_regions)
        if ((everyWindow || owner == window) && rect.contains(point))
            if (auto text = GetStockMarkText(g_stockTable->FindRecord(security.code, security.market), true))
                return text;
    return std::nullopt;
}

void CMarkTips::OnMouseMove(QPoint point, QWidget* window)
{
    constexpr int kSmallestMove = 5;
    const QPoint move = point - m_lastPoint;
    if (std::abs(move.x()) < kSmallestMove && std::abs(move.y()) < kSmallestMove)
        return;
    m_lastPoint = point;

    const QString text = GetTextAt(point, window).value_or(QString());
    if (!text.isEmpty() && (!m_tip || m_tip->parent() != window)) {
        delete m_tip;
        m_tip = new CMyToolTipCtrl(window);
        m_tip->SetTitleMode(true);
    }
    if (m_tip)
        m_tip->UpdateTipText(text);
}

QSize DrawStockMark(Canvas& canvas, const stock_code_record* record, QPoint position, const QWidget* window,
                    QPoint offset)
{
    if (!record || record->mark <= kNoMark)
        return {0, 0};
    const CellFont& previous = canvas.Font();
    canvas.SelectFont(KitFont::ChartBold);
    const QSize extent = canvas.PrintText(position.x(), position.y(), SchemeColor(GetMarkSymbolColor(record->mark)),
                                          GetMarkSymbol(record->mark));
    canvas.SelectFont(previous);
    if (record->mark == kTextMark)
        g_markTips.AddRegion(QRect(position + offset, extent).adjusted(-10, -2, 10, 2), record, window);
    return extent;
}
