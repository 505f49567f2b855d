#include "terminal/kline/paint/item_canvas.h"

void ItemCanvas::DrawVertical(int x, int from, int to, const Pen& pen) const
{
    canvas.DrawLineEx(x, std::min(from, to), x, std::max(from, to) + 1, pen);
}

void ItemCanvas::DrawBlock(int left, int from, int right, int to, const QColor& color, bool hollow) const
{
    const auto [top, bottom] = std::minmax(from, to);
    if (hollow && right - left > 1 && bottom - top > 1) {
        canvas.FillBar(left, top, right, bottom, KitFill::Background);
        canvas.DrawRectEx(left, top, right, bottom, {color});
    } else {
        canvas.FillBar(left, top, right, bottom + 1, color);
    }
}

void ItemCanvas::DrawCandle(const Candle& candle, const QColor& color, bool hollow) const
{
    DrawVertical(candle.x, candle.high, candle.low, {color});
    if (candle.halfWidth > 0)
        DrawBlock(candle.x - candle.halfWidth, candle.open, candle.x + candle.halfWidth, candle.close, color, hollow);
}

void ItemCanvas::DrawDot(QPoint point, const QColor& color) const
{
    constexpr int kRadius = 3;
    if (Window().Step() >= 2 * kRadius)
        return canvas.DrawCircle(point.x(), point.y(), kRadius, color);
    const QPoint around[] = {point - QPoint(1, 0), point - QPoint(0, 1), point + QPoint(0, 1), point + QPoint(1, 0)};
    canvas.DrawPoints(around, color);
}

void DrawChartArt(Canvas& canvas, QPoint centre, int side, const QString& name, const QColor& tint)
{
    canvas.DrawArt({centre - QPoint(side / 2, side / 2), QSize(side, side)}, ":/terminal/kline/" + name + ".svg", tint);
}
