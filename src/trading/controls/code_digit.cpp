#include "trading/controls/code_digit.h"

#include <QPainter>
#include <QRandomGenerator>

#include <string_view>

namespace {

// Each digit is one stroke through points "xy" of a grid that is 4 wide and 8 high.
constexpr std::string_view kStrokes[] = {
    "10 30 41 47 38 18 07 01 10",
    "11 20 28 18 38",
    "01 10 30 41 43 07 08 48",
    "01 10 30 41 43 34 14 34 45 47 38 18 07",
    "38 30 05 06 46",
    "40 00 04 13 33 44 47 38 18 07",
    "41 30 10 01 07 18 38 47 44 33 13 04",
    "00 40 41 18",
    "14 03 01 10 30 41 43 34 14 05 07 18 38 47 45 34",
    "44 35 15 04 01 10 30 41 47 38 18 07",
};
constexpr double kGridWidth = 4;
constexpr double kGridHeight = 8;
constexpr int kTopMargin = 3;
constexpr int kBottomMargin = 4;

} // namespace

QPoint RandomOffsetPair(int limitX, int limitY)
{
    if (limitX <= 0 || limitY <= 0)
        return {};
    QRandomGenerator& random = *QRandomGenerator::system();
    const QPoint offset{random.bounded(limitX), random.bounded(limitY)};
    return offset.x() < offset.y() ? -offset : offset;
}

void DrawCodeDigit(QPainter& painter, const QRect& cell, int digit)
{
    if (size_t(digit) >= std::size(kStrokes))
        return;
    const QPoint offset = RandomOffsetPair(2, 3);
    const double top = cell.top() + kTopMargin + offset.y();
    const double height = cell.bottom() - kBottomMargin + 1 - top;
    const double width = std::min(cell.width() - 4.0, cell.height() * 0.4);
    const double left = cell.center().x() + offset.x() - width / 2;

    const std::string_view stroke = kStrokes[digit];
    QPolygonF points;
    for (size_t i = 0; i < stroke.size(); i += 3)
        points << QPointF(left + (stroke[i] - '0') * width / kGridWidth,
                          top + (stroke[i + 1] - '0') * height / kGridHeight);
    painter.drawPolyline(points);
}
