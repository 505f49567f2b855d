#include "terminal/controls/draw/field_list.h"

#include "libs/formula/calc_data.h"
#include "platform/format.h"

#include <bit>

namespace {

constexpr int kTextHeight = 16;
constexpr int kIndent = 3;
constexpr int kColumnGap = 5;

bool HasValue(const field_row& row)
{
    using enum FieldKind;
    const bool counts = (row.kind >= Volume && row.kind <= Count) || row.kind == PlainVolume;
    return (counts ? uint32_t(row.count) : std::bit_cast<uint32_t>(row.value)) != CALC_NO_VALUE;
}

std::pair<QString, QColor> TextAndColor(const field_row& row, int decimals, float reference)
{
    const QColor plain = SchemeColor(ColorSlot::ChartText);
    const auto percent = [&] { return FormatNumber(row.value, 2, NumberDecoration::Percent); };
    switch (row.kind) {
    case FieldKind::Price:
    case FieldKind::PriceAndCount: return {FormatNumber(row.value, decimals), PriceColor(row.value, reference)};
    case FieldKind::Change: return {FormatNumber(row.value, decimals), PriceColor(row.value, 0)};
    case FieldKind::ChangePercent: return {percent(), PriceColor(row.value, 0)};
    case FieldKind::Ratio: return {FormatNumber(row.value, 2), PriceColor(row.value, 0)};
    case FieldKind::Volume: return {FormatVolume(row.count), SchemeColor(ColorSlot::Volume)};
    case FieldKind::UpVolume: return {FormatVolume(row.count), SchemeColor(ColorSlot::Up)};
    case FieldKind::DownVolume: return {FormatVolume(row.count), SchemeColor(ColorSlot::DownText)};
    case FieldKind::Count: return {QString::number(row.count), SchemeColor(ColorSlot::Volume)};
    case FieldKind::Number: return {FormatNumber(row.value, decimals), plain};
    case FieldKind::Percent: return {percent(), plain};
    case FieldKind::PlainVolume: return {FormatVolume(row.count), plain};
    case FieldKind::Amount: return {FormatAmountShort(row.value), plain};
    case FieldKind::Text:
    case FieldKind::Separator: break;
    }
    return {row.text, plain};
}

} // namespace

int DrawFieldList(Canvas& canvas, const FieldListLayout& layout, std::span<const field_row> rows, int decimals,
                  float reference)
{
    const int columnWidth = layout.width / 2 - kColumnGap;
    int y = layout.top;
    for (const field_row& row : rows) {
        if (row.kind == FieldKind::Separator) {
            canvas.DrawLine(0, y + 1, layout.width, y + 1);
            y += layout.separatorHeight;
            continue;
        }
        if (y + kTextHeight > layout.bottom)
            break;

        const int x = kIndent + (row.column == FieldColumn::Right ? layout.width / 2 : 0);
        canvas.PrintText(x, y, SchemeColor(ColorSlot::ChartText), row.caption);
        if (HasValue(row)) {
            const auto [text, color] = TextAndColor(row, decimals, reference);
            canvas.PrintTextRight(x, y, color, columnWidth, text);
            if (row.kind == FieldKind::PriceAndCount && row.count >= 1)
                canvas.PrintText(x + columnWidth, y, SchemeColor(ColorSlot::ChartText), Format("(%d)", row.count));
        }
        if (row.column == FieldColumn::Right)
            y += layout.rowHeight;
    }
    return y;
}
