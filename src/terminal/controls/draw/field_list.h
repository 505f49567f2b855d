// Captioned values in two columns, as the quote panels show them.
#pragma once

#include "terminal/controls/draw/canvas.h"

#include <span>

enum class FieldKind {
    Separator,
    Price,         // `value`, coloured against the reference price
    Change,        // `value`, coloured by its sign
    ChangePercent, // likewise
    Volume,        // `count`, in the volume colour
    UpVolume,
    DownVolume,
    Count,  // `count` in full, in the volume colour
    Number, // `value`; this and the following three in the chart text colour
    Percent,
    PlainVolume, // `count`
    Text,
    PriceAndCount, // as Price, then a `count` of 1 or more in brackets
    Amount,        // `value`, in the chart text colour
    Ratio,         // as ChangePercent, without the percent sign: the volume ratio
};

// A right-hand row ends its line.
enum class FieldColumn { Left, Right };

// A value or count with the bits of CALC_NO_VALUE shows the caption alone.
struct field_row {
    QString caption;
    FieldKind kind = FieldKind::Separator;
    FieldColumn column = FieldColumn::Left;
    int count = 0;
    float value = 0;
    QString text;
};

struct FieldListLayout {
    int width;
    int top;
    int bottom; // rows that would pass it are left out
    int rowHeight;
    int separatorHeight;
};

// In the selected font and pen. Returns the y below the last row painted.
int DrawFieldList(Canvas& canvas, const FieldListLayout& layout, std::span<const field_row> rows, int decimals,
                  float reference);
