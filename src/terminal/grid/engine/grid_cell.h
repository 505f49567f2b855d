// What a grid is made of: rows, columns and cells, and the measures of a screen or a page of them.
#pragma once

#include "terminal/core/securities/records.h"
#include "terminal/core/settings/color_scheme.h"

#include <QSize>

#include <optional>
#include <vector>

// Marks a missing number in sort keys, statistics and report records. Compared exactly.
constexpr double REPORT_NO_VALUE = 7654321;
constexpr char kNoValueText[] = "--- ";

struct GridRow {
    StockIndex stock = kNoStock;
    int position = 0; // in the list as it was loaded

    bool operator==(const GridRow&) const = default;
};
using GridRows = std::vector<GridRow>;

struct GridColumn {
    QString caption;
    int width = 0; // in pixels
    bool leftAligned = false;
    bool holdsCodes = false;
};

struct GridCellLine {
    QString text;
    ColorSlot color = ColorSlot::GridUnchanged;
};

struct GridCell {
    enum class Icon { None, OneNotice, SeveralNotices };

    QString text;
    ColorSlot color = ColorSlot::GridUnchanged;
    const stock_code_record* nameOf = nullptr; // the text is this security's name, and its mark follows
    bool framed = false;
    bool leftAligned = false; // in a column whose other cells stand right
    Icon icon = Icon::None;
    std::optional<uint32_t> ownColor; // 0x00BBGGRR, in place of the scheme's
    // Makes it a cell of two lines: the text above, this below. Either may be empty.
    std::optional<GridCellLine> lowerLine;
};

// The colour of a rise, a fall or neither.
constexpr ColorSlot CompareColor(double value, double reference)
{
    return value - reference > kMinPrice   ? ColorSlot::GridUp
           : reference - value > kMinPrice ? ColorSlot::GridDown
                                           : ColorSlot::GridUnchanged;
}

struct GridMetrics {
    int charWidth = 8;
    int charHeight = 16;
    int rowHeight = 20;
    int rowNumberWidth = 36;
    int captionTop = 0; // a report has its title above the captions
    int titleRowHeight = 22;
    int headerTotalHeight = 22; // all that stands above the first row

    int CaptionBottom() const { return captionTop + titleRowHeight; }
};

struct PlacedColumn {
    int index;
    int left;
    int width;

    int Right() const { return left + width; }
};

// The rows and columns of the screen, or of one printed page.
struct GridSheet {
    QSize size;
    std::vector<PlacedColumn> columns; // those that fit wholly
    bool columnsComplete = true;       // none is cut off by the right edge
    int firstRow = 0;
    int rowCount = 0;
    bool onPaper = false;
};
