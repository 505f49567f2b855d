// How a chart's rectangle is cut into panes and strips.
#pragma once

#include <QRect>

#include <array>
#include <vector>

class CellFont;

constexpr int kMaxPanes = 16;

// The first row below a rectangle, and the first column to its right.
inline int BottomOf(const QRect& rect)
{
    return rect.top() + rect.height();
}
inline int RightOf(const QRect& rect)
{
    return rect.left() + rect.width();
}

// For each number of panes, where each pane ends as a share of the chart's height.
class SplitTable {
public:
    SplitTable();

    float BottomShare(int paneCount, int pane) const { return m_shares[paneCount - 1][pane]; }
    // False, and nothing changed, unless the border stays between its neighbours.
    bool MoveBorder(int paneCount, int border, float share);

private:
    std::array<std::array<float, kMaxPanes>, kMaxPanes> m_shares{};
};

// As the user last dragged the borders. A new chart starts with it.
inline SplitTable g_klineSplitTable;

struct PaneRects {
    QRect outer;
    QRect plot;
};

// The panes, with the value strip to their right and the date strip below them.
struct ChartFrame {
    QSize size;
    bool small = false;     // of a multi-stock page: a header in place of the titles, and no date strip
    bool secondRow = false; // the main pane's title has one
    int textHeight = 15;
    int axisWidth = 43;

    void FitFont(const CellFont& font);

    int StripHeight() const { return small ? 0 : textHeight + 1; }
    QRect Panes() const { return {0, 0, size.width() - axisWidth, size.height() - StripHeight()}; }
    QRect ValueStrip() const { return {Panes().width(), 0, axisWidth, Panes().height()}; }
    QRect DateStrip() const { return {0, Panes().height(), Panes().width(), StripHeight()}; }
    // Where the strips meet, and the period stands.
    QRect Corner() const { return {Panes().width(), Panes().height(), axisWidth, StripHeight()}; }

    // Of the pane between two shares of the height.
    PaneRects Pane(bool isMain, double topShare, double bottomShare) const;
};
