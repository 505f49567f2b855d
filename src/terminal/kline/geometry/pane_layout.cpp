#include "terminal/kline/geometry/pane_layout.h"

#include "terminal/controls/draw/canvas.h"

SplitTable::SplitTable()
{
    // The main pane is three times as high as each of the others.
    for (int count = 1; count <= kMaxPanes; ++count)
        for (int pane = 0; pane < count; ++pane)
            m_shares[count - 1][pane] = float(pane + 3) / float(count + 2);
}

bool SplitTable::MoveBorder(int paneCount, int border, float share)
{
    constexpr float kLeastShare = 0.0001F;
    auto& shares = m_shares[paneCount - 1];
    if (border + 1 >= paneCount || share >= shares[border + 1] ||
        share <= (border > 0 ? shares[border - 1] : kLeastShare))
        return false;
    shares[border] = share;
    return true;
}

void ChartFrame::FitFont(const CellFont& font)
{
    textHeight = font.Height();
    // Room for the longest label beside its tick.
    axisWidth = std::max(ChartFrame().axisWidth, font.Width(u"-00.00") + 10);
}

PaneRects ChartFrame::Pane(bool isMain, double topShare, double bottomShare) const
{
    constexpr int kMargin = 2;
    constexpr int kEventBand = 12;
    const QRect area = Panes();
    const int top = qRound(area.height() * topShare);
    const int bottom = qRound(area.height() * bottomShare);

    const int titleRows = isMain ? (secondRow && !small ? 2 : 1) : (small ? 0 : 1);
    const int plotTop = top + (titleRows > 0 ? titleRows * textHeight + 5 : kMargin);
    const int plotBottom = bottom - (isMain && !small ? kEventBand : kMargin);
    return {RectOf(0, top, area.width(), bottom), RectOf(0, plotTop, area.width(), std::max(plotBottom, plotTop))};
}
