#include "terminal/controls/draw/chart_geometry.h"

#include <cmath>

namespace {

// The stretch of a segment that is still inside, as shares of its length.
struct Visible {
    double entry = 0;
    double exit = 1;
};

// One edge of the Liang-Barsky test: the inside is where p * t <= q.
bool ClipTest(double p, double q, Visible& visible)
{
    if (p == 0)
        return q >= 0;
    if (p < 0)
        visible.entry = std::max(visible.entry, q / p);
    else
        visible.exit = std::min(visible.exit, q / p);
    return visible.entry <= visible.exit;
}

} // namespace

double GetPointLineDistance(QPoint point, QPoint first, QPoint second)
{
    const QPointF along = QPointF(second) - first;
    const QPointF away = QPointF(point) - first;
    if (first == second)
        return std::hypot(away.x(), away.y());
    return std::abs(away.y() * along.x() - away.x() * along.y()) / std::hypot(along.x(), along.y());
}

std::optional<QLine> ClipLine(const QLine& line, const QRect& clip)
{
    const QPointF start = line.p1();
    const QPointF along = QPointF(line.p2()) - start;
    Visible visible;
    if (!ClipTest(-along.x(), start.x() - clip.left(), visible) ||
        !ClipTest(along.x(), clip.right() - start.x(), visible) ||
        !ClipTest(-along.y(), start.y() - clip.top(), visible) ||
        !ClipTest(along.y(), clip.bottom() - start.y(), visible))
        return std::nullopt;
    return QLine((start + visible.entry * along).toPoint(), (start + visible.exit * along).toPoint());
}

void DrawClippedLine(Canvas& canvas, const QLine& line, const QRect& clip, const Pen& pen)
{
    if (const auto part = ClipLine(line, clip))
        canvas.DrawLineEx(part->x1(), part->y1(), part->x2(), part->y2(), pen);
}

void DrawTextBox(Canvas& canvas, const QRect& box, const QString& text)
{
    canvas.FillBar(box, KitFill::Highlight);
    canvas.DrawRect(box);
    canvas.PrintText(box.left() + 1, box.top(), SchemeColor(ColorSlot::ChartText), text);
}
