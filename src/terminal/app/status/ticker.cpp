#include "terminal/app/status/ticker.h"

#include "terminal/controls/draw/canvas.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/workspace/navigation.h"

#include <QMouseEvent>

namespace {

constexpr int kStepMilliseconds = 30;
constexpr int kEntryGap = 16;

} // namespace

CTicker::CTicker()
{
    setObjectName("ticker");
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&BlockEvents::Instance(), &BlockEvents::OwnStocksChanged, this, &CTicker::Refresh);
}

void CTicker::Refresh()
{
    m_entries.clear();
    if (!isVisible())
        return;
    for (int left = 0; const SecurityId& security : GetMyStocks()) {
        const StockIndex stock = g_stockTable->FindIndex(security.code, security.market);
        ColoredLine line = DescribeQuote(g_stockTable->GetName(stock), g_stockTable->GetRecord(stock));
        const int right = left + WidthOfLine(line) + kEntryGap;
        m_entries.push_back({stock, std::move(line), std::exchange(left, right), right});
    }
    update();
}

// Long enough that an entry has left on one side before it comes in on the other.
int CTicker::RoundLength() const
{
    constexpr int kWidestEntry = 400;
    return std::max(m_entries.empty() ? 0 : m_entries.back().right, width() + kWidestEntry);
}

int CTicker::LeftOf(const Entry& entry) const
{
    const int left = entry.left - m_scrolled;
    return entry.right < m_scrolled ? left + RoundLength() : left;
}

StockIndex CTicker::StockAt(int x) const
{
    for (const Entry& entry : m_entries)
        if (x >= LeftOf(entry) && x < LeftOf(entry) + entry.right - entry.left)
            return entry.stock;
    return kNoStock;
}

void CTicker::showEvent(QShowEvent*)
{
    Refresh();
    m_timer.start(kStepMilliseconds, this);
}

void CTicker::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

void CTicker::timerEvent(QTimerEvent*)
{
    if (m_entries.empty() || underMouse())
        return;
    m_scrolled = (m_scrolled + 1) % RoundLength();
    update();
}

void CTicker::paintEvent(QPaintEvent*)
{
    Canvas canvas(this);
    canvas.FillBar(rect(), KitFill::Background);
    canvas.DrawLine(0, 0, width(), 0);
    if (m_entries.empty())
        PaintLine(canvas, 0, width(), {{"加入自选股后,其行情在此滚动显示", SchemeColor(ColorSlot::ChartText)}});
    for (const Entry& entry : m_entries) {
        const int left = LeftOf(entry);
        if (const int right = left + entry.right - entry.left; right > 0 && left < width())
            PaintLine(canvas, left, right, entry.line);
    }
}

void CTicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (const StockIndex stock = StockAt(event->pos().x()); stock != kNoStock && event->button() == Qt::LeftButton)
        JumpToStock(stock);
}
