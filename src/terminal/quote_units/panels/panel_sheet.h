// The rows of a quote panel, written from the top down.
#pragma once

#include "terminal/controls/draw/canvas.h"
#include "terminal/quote_units/panels/panel_values.h"

#include <limits>

// A panel lower than this shows its frame alone.
constexpr int kLowestPanel = 20;

struct PanelFigure {
    QString text;
    QColor color = SchemeColor(ColorSlot::ChartText);
    // Shown in place of the text where that does not fit, as a large volume in 万.
    QString shorter;
};

// Empty unless `present`.
PanelFigure FigureIf(bool present, const PanelFigure& figure);
// These three are empty for 0. A count is shown whole where it fits, else in 万.
PanelFigure VolumeFigure(int64_t volume, ColorSlot color = ColorSlot::Volume);
PanelFigure CountFigure(uint32_t count, ColorSlot color = ColorSlot::Volume);
PanelFigure CountChangeFigure(int64_t change);
PanelFigure ChangeFigure(float change, int decimals);
PanelFigure PercentChangeFigure(float percent);
// "买①" for level 0 of the bids.
QString LevelCaption(BookSide side, int level);

class PanelSheet {
public:
    PanelSheet(Canvas& canvas, int width, int decimals, float prevClose);

    // Coloured against the previous close; empty without a price.
    PanelFigure Price(float price) const;

    // A row whose text would pass `bottom` is left out whole, so that a short panel ends on its last full row.
    bool Fits(int yOffset = 0) const { return y + yOffset + canvas.Font().Height() <= bottom; }
    void Put(int x, int cellWidth, const PanelFigure& figure, int yOffset = 0);
    // Right-aligned in its cell, but never left of `from`: in its shorter form, or cut, where it would be.
    void PutFrom(int from, int x, int cellWidth, const PanelFigure& figure, int yOffset = 0);
    // The figure's text where it fits in `room`, else its shorter form; cut with an ellipsis where neither fits.
    QString Fitted(const PanelFigure& figure, int room) const;
    // What keeps two figures of a row apart, beside the room that their digits leave.
    static constexpr int kGap = 3;
    void Caption(int x, const QString& caption) { Put(x, 0, {caption}); }
    // Each of these goes on to the next row.
    void Row(const QString& leftCaption, const PanelFigure& left, const QString& rightCaption,
             const PanelFigure& right);
    void Row(const QString& caption, const PanelFigure& figure) { Row(caption, {}, {}, figure); }
    // A row of the index layout: the caption, and the figure in the whole right half, as the amounts in 万 need.
    void HalfRow(const QString& caption, const PanelFigure& figure);
    // A level of the book: the price in the left cell, the volume in a cell of its own that reaches into both and
    // gives way to the price, and the volume's change, in the small font, in the right cell after the volume.
    void BookRow(const QString& caption, const PanelFigure& price, const PanelFigure& volume,
                 const PanelFigure& change = {});
    // A line under the last row, and `gap` to the next.
    void Rule(int gap = 2);
    // One side of the book, with a bar for each volume. The asks stand with the best at the bottom.
    void Bars(const OrderBook& book, BookSide side);

    // Calls row(level, BookLevel) for each level of a side, in the order in which they stand.
    static void ForEachLevel(const OrderBook& book, BookSide side, auto row)
    {
        const std::vector<BookLevel>& levels = side == BookSide::Bid ? book.bids : book.asks;
        for (int i = 0, count = int(levels.size()); i < count; ++i) {
            const int level = side == BookSide::Bid ? i : count - 1 - i;
            row(level, levels[level]);
        }
    }

    int LeftCell() const { return width / 6 + 2; }
    int RightCell() const { return 4 * width / 6 + 2; }
    int CellWidth() const { return width / 3 - 5; }

    Canvas& canvas;
    const int width;
    const int decimals;
    const float prevClose;
    int y = 0;
    int rowHeight = 19;
    int bottom = std::numeric_limits<int>::max();
    // Where the unit ends. A unit narrower than the sheet keeps the sheet's columns, and a figure that would pass its
    // edge is cut there with an ellipsis.
    int edge = std::numeric_limits<int>::max();

private:
    void PutAfter(int captionX, const QString& caption, int cell, int cellWidth, const PanelFigure& figure);
};
