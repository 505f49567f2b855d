#include "terminal/kline/lines/line_figure.h"

#include "terminal/controls/draw/chart_geometry.h"

namespace {

using enum LineFigure::Stroke;

constexpr int kHandleRadius = 3;

bool IsNear(QPoint point, const LineFigure::Segment& segment)
{
    const QPointF from = segment.line.p1(), along = segment.line.p2() - from;
    const double length = std::hypot(along.x(), along.y());
    if (length == 0)
        return std::max(std::abs(point.x() - from.x()), std::abs(point.y() - from.y())) <= segment.reach.across;
    const double run = QPointF::dotProduct(point - from, along) / length;
    return run >= -segment.reach.beyond && run <= length + segment.reach.beyond &&
           GetPointLineDistance(point, segment.line.p1(), segment.line.p2()) <= segment.reach.across;
}

} // namespace

void LineFigure::Paint(Canvas& canvas, bool selected) const
{
    const auto clip = canvas.ClipTo(plot.adjusted(0, -kHandleRadius, kHandleRadius, kHandleRadius));
    for (const auto& [line, stroke, reach] : segments) {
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
    const bool onLine =
        std::ranges::any_of(segments,
                            [&](const Segment& segment) {
                                return (segment.stroke == Solid || segment.stroke == Dotted) && IsNear(point, segment);
                            }) ||
        std::ranges::any_of(areas, [&](const QRect& area) { return area.contains(point); });
    for (const Handle& handle : handles) {
        if ((onLine || handle.hitsAlone) && handle.zone.contains(point))
            return handle.anchor;
    }
    return onLine ? std::optional(kWholeLine) : std::nullopt;
}
