#include "terminal/kline/lines/line_figure.h"

#include "terminal/controls/draw/chart_geometry.h"

namespace {

using enum LineFigure::Stroke;

// How far from a figure a press still counts.
constexpr int kReach = 5;
constexpr int kHandleRadius = 3;

bool IsNear(QPoint point, const QRect& box)
{
    return box.adjusted(-kReach, -kReach, kReach, kReach).contains(point);
}

bool IsNear(QPoint point, const QLine& line)
{
    return IsNear(point, QRect::span(line.p1(), line.p2())) &&
           GetPointLineDistance(point, line.p1(), line.p2()) <= kReach;
}

} // namespace

void LineFigure::Paint(Canvas& canvas, bool selected) const
{
    const auto clip = canvas.ClipTo(plot.adjusted(0, -kHandleRadius, kHandleRadius, kHandleRadius));
    for (const auto& [line, stroke] : segments) {
        const Qt::PenStyle style = stroke == Dotted || stroke == DottedGuide ? Qt::DotLine : Qt::SolidLine;
        canvas.DrawLineEx(line.x1(), line.y1(), line.x2(), line.y2(), {SchemeColor(ColorSlot::DrawingTool), 1, style});
    }
    if (mark) {
        canvas.SelectPen({selected ? g_drawKit.GetFill(KitFill::Unchanged) : mark->color, selected ? 2 : 1});
        canvas.DrawPolygon(mark->outline, mark->color);
    }
    if (note) {
        canvas.SelectFont(*note->font);
        for (int y = note->box.top(); const QString& row : note->rows)
            y += canvas.PrintText(note->box.left(), y, note->color, row).height();
        if (selected)
            canvas.DrawRectEx(note->box.adjusted(-2, -1, 2, 1), {SchemeColor(ColorSlot::Highlight)});
    }
    canvas.SelectFont(KitFont::Chart);
    for (const auto& [topLeft, text] : labels)
        canvas.PrintText(topLeft.x(), topLeft.y(), SchemeColor(ColorSlot::ChartText), text);
    if (!selected)
        return;
    for (const Handle& handle : handles) {
        const QPoint corner = handle.centre - QPoint(kHandleRadius, kHandleRadius);
        canvas.FillBar(QRect(corner, QSize(2 * kHandleRadius + 1, 2 * kHandleRadius + 1)), KitFill::Unchanged);
    }
}

std::optional<int> LineFigure::HitTest(QPoint point) const
{
    for (const Handle& handle : handles) {
        if (IsNear(point, QRect(handle.centre, handle.centre)))
            return handle.anchor;
    }
    const bool onSegment = std::ranges::any_of(segments, [&](const Segment& segment) {
        return (segment.stroke == Solid || segment.stroke == Dotted) && IsNear(point, segment.line);
    });
    if (onSegment || (note && IsNear(point, note->box)) || (mark && IsNear(point, mark->outline.boundingRect())))
        return kWholeLine;
    return std::nullopt;
}
