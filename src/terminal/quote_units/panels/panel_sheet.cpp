#include "terminal/quote_units/panels/panel_sheet.h"

#include "terminal/core/settings/user_settings.h"

PanelFigure FigureIf(bool present, const PanelFigure& figure)
{
    return present ? figure : PanelFigure();
}

PanelFigure VolumeFigure(int64_t volume, ColorSlot color)
{
    return FigureIf(volume != 0, {FormatVolume(volume), SchemeColor(color)});
}

PanelFigure CountFigure(uint32_t count, ColorSlot color)
{
    return FigureIf(count != 0, {QString::number(count), SchemeColor(color), FormatVolume(count)});
}

PanelFigure CountChangeFigure(int64_t change)
{
    const QString sign = change > 0 ? "+" : "";
    return FigureIf(change != 0,
                    {sign + QString::number(change), SchemeColor(change > 0 ? ColorSlot::Up : ColorSlot::DownBar),
                     sign + FormatVolume(change).trimmed()});
}

PanelFigure ChangeFigure(float change, int decimals)
{
    return {FormatNumber(change, decimals), PriceColor(change, 0)};
}

PanelFigure PercentChangeFigure(float percent)
{
    return {FormatNumber(percent, 2, NumberDecoration::Percent), PriceColor(percent, 0)};
}

QString LevelCaption(BookSide side, int level)
{
    return QString(side == BookSide::Bid ? "买" : "卖") + QChar(u'①' + level);
}

PanelSheet::PanelSheet(Canvas& target, int sheetWidth, int priceDecimals, float reference)
    : canvas(target), width(sheetWidth), decimals(priceDecimals), prevClose(reference)
{
    canvas.SelectFont(KitFont::Message);
}

PanelFigure PanelSheet::Price(float price) const
{
    return FigureIf(price > kMinPrice, {FormatNumber(price, decimals), PriceColor(price, prevClose)});
}

void PanelSheet::Put(int x, int cellWidth, const PanelFigure& figure, int yOffset)
{
    if (!figure.text.isEmpty() && Fits(yOffset))
        canvas.PrintTextRight(x, y + yOffset, figure.color, cellWidth, figure.text, edge);
}

void PanelSheet::PutFrom(int from, int x, int cellWidth, const PanelFigure& figure, int yOffset)
{
    Put(x, cellWidth, {Fitted(figure, x + cellWidth - std::max(x, from)), figure.color}, yOffset);
}

QString PanelSheet::Fitted(const PanelFigure& figure, int room) const
{
    const QString whole = canvas.FittedRight(figure.text, room);
    return whole == figure.text || figure.shorter.isEmpty() ? whole : canvas.FittedRight(figure.shorter, room);
}

// A figure that would run into its caption in a narrow panel is cut to the room after it.
void PanelSheet::PutAfter(int captionX, const QString& caption, int cell, int cellWidth, const PanelFigure& figure)
{
    Caption(captionX, caption);
    const int start = caption.isEmpty() ? cell : std::max(cell, captionX + canvas.Font().Width(caption) + 2);
    PutFrom(start, cell, cellWidth, figure);
}

void PanelSheet::Row(const QString& leftCaption, const PanelFigure& left, const QString& rightCaption,
                     const PanelFigure& right)
{
    PutAfter(3, leftCaption, LeftCell(), CellWidth(), left);
    PutAfter(width / 2 + 3, rightCaption, RightCell(), CellWidth(), right);
    y += rowHeight;
}

void PanelSheet::HalfRow(const QString& caption, const PanelFigure& figure)
{
    PutAfter(3, caption, width / 2 + 3, width / 2 - 6, figure);
    y += rowHeight;
}

void PanelSheet::BookRow(const QString& caption, const PanelFigure& price, const PanelFigure& volume,
                         const PanelFigure& change)
{
    const int cell = 2 * RightCell() / 3;
    PutFrom(LeftCell() + CellWidth() + kGap, cell, CellWidth(), volume);
    if (!change.text.isEmpty()) {
        canvas.SelectFont(KitFont::Chart);
        PutFrom(cell + CellWidth() + kGap, RightCell(), CellWidth(), change, 2);
        canvas.SelectFont(KitFont::Message);
    }
    Row(caption, price, {}, {});
}

void PanelSheet::Rule(int gap)
{
    if (y <= bottom)
        canvas.DrawLine(0, y - 1, width, y - 1);
    y += gap;
}

void PanelSheet::Bars(const OrderBook& book, BookSide side)
{
    constexpr int kBarStart = 50;
    uint32_t largest = 1;
    for (const BookSide each : {BookSide::Bid, BookSide::Ask})
        ForEachLevel(book, each, [&](int, BookLevel level) { largest = std::max(largest, level.volume); });
    const int span = RightCell() - (largest > 99999 ? 50 : 32);

    ForEachLevel(book, side, [&](int, BookLevel level) {
        PanelFigure price = Price(level.price);
        bool rising = level.price > prevClose;
        if (g_fulmStyle) {
            rising = side == BookSide::Bid;
            price.color = SchemeColor(rising ? ColorSlot::Up : ColorSlot::DownText);
        }
        Put(3, 40, price);
        if (level.volume > 0 && Fits()) {
            const int end = kBarStart + int(int64_t(level.volume) * span / largest);
            canvas.FillBar(kBarStart, y + 6, end, y + 9, rising ? KitFill::UpBar : KitFill::DownText);
            const PanelFigure volume = CountFigure(level.volume);
            Put(end + 3, 0, {Fitted(volume, width - 2 - (end + 3)), volume.color});
        }
        y += rowHeight;
    });
}
