#include "terminal/kline/mouse/chart_mouse.h"

#include "terminal/kline/mouse/hit_test.h"

namespace {

constexpr int kFewestDraggedSlots = 20;
// A shorter drag is a click.
constexpr int kLeastBoxWidth = 10;

} // namespace

void ChartMouse::SetPanMode(bool on)
{
    m_panMode = on;
    if (!on)
        m_chart.Rescale();
}

ChartChange ChartMouse::Press(QPoint point, Qt::MouseButton button)
{
    m_chart.dragBox.reset();
    m_chart.draggedBorder.reset();
    m_pressPoint = point;
    m_pane = m_chart.PaneAt(point).value_or(0);
    m_pickedBar = m_chart.window.BarAtX(point.x());
    m_pickedValue = m_chart.PaneMap(m_pane).YToValue(point.y());
    m_copy = false;
    m_drag = ChooseDrag(point, button == Qt::LeftButton);
    return ChartChange::Picture;
}

ChartMouse::Drag ChartMouse::ChooseDrag(QPoint point, bool left)
{
    const bool inPane = m_chart.PaneAt(point).has_value();
    if (m_panMode && inPane)
        return left ? Drag::Pan : Drag::Stretch;
    if (m_chart.frame.DateStrip().contains(point))
        return left ? Drag::StripZoom : Drag::StripScroll;
    if (!left)
        return Drag::RightBox;

    const std::optional<ChartSelection> hit = HitTestObjects(m_chart, point);
    if (const std::optional<int> border = m_chart.HitTestBorder(point.y()); border && !(hit && hit->event)) {
        m_pane = *border;
        return Drag::Border;
    }
    m_chart.selection = hit;
    // The value strip beside a pane selects it too.
    if (const std::optional<int> pane = m_chart.PaneAt({0, point.y()}))
        m_chart.panes.Select(*pane);
    return hit ? Drag::Object : inPane ? Drag::ZoomBox : Drag::None;
}

ChartChange ChartMouse::Move(QPoint point, bool copy)
{
    m_chart.pointer = point;
    if (m_drag != Drag::None && m_pane >= m_chart.panes.Count())
        m_drag = Drag::None;
    switch (m_drag) {
    case Drag::Pan: Pan(WithinPane(point)); return ChartChange::Scroll;
    case Drag::Stretch: Stretch(WithinPane(point)); return ChartChange::Scroll;
    case Drag::StripZoom: ZoomOnStrip(point); return ChartChange::Scroll;
    case Drag::StripScroll:
        m_chart.window.ScrollBars(-BarsFromPick(point));
        m_chart.Rescale();
        return ChartChange::Scroll;
    case Drag::Border: m_chart.draggedBorder = point.y(); break;
    case Drag::Object: m_copy |= copy && m_chart.PaneAt(point) != m_pane; break;
    case Drag::ZoomBox:
    case Drag::RightBox:
        m_chart.dragBox.reset();
        if (m_chart.PaneAt(m_pressPoint) && std::abs(point.x() - m_pressPoint.x()) > kLeastBoxWidth)
            m_chart.dragBox = QLine(m_pressPoint, WithinPane(point));
        break;
    case Drag::None: break;
    }
    Hover(point);
    return ChartChange::Cursor;
}

void ChartMouse::Hover(QPoint point)
{
    if (!m_chart.crosshair.IsOn())
        return;
    const bool clear = m_chart.PaneAt(point) && !m_chart.HitTestBorder(point.y()) && m_drag != Drag::Border;
    FollowMouse(m_chart, clear ? std::optional(point) : std::nullopt);
}

QPoint ChartMouse::WithinPane(QPoint point) const
{
    const QRect outer = m_chart.panes[m_pane].rects.outer;
    return {std::max(outer.left(), std::min(point.x(), outer.right())),
            std::max(outer.top(), std::min(point.y(), outer.bottom()))};
}

// The picked bar and value stay under the mouse.
void ChartMouse::Pan(QPoint point)
{
    m_chart.window.ScrollBars(-BarsFromPick(point));
    m_chart.FollowWindow();
    if (m_pane > 0 || (m_chart.axisKind != AxisKind::Percentage && m_chart.axisKind != AxisKind::Logarithmic)) {
        const double shift = m_pickedValue - m_chart.PaneMap(m_pane).YToValue(point.y());
        ValueRange& range = m_chart.panes[m_pane].range;
        range = {range.min + shift, range.max + shift};
    }
    Hover(point);
}

void ChartMouse::Stretch(QPoint point)
{
    BarWindow& window = m_chart.window;
    const int wanted = window.WantedSlots() + BarsFromPick(point);
    window.SetWantedSlots(wanted > window.Held() ? window.Held() + BarWindow::kSpareSlots
                                                 : std::max(wanted, kFewestDraggedSlots));
    m_chart.FollowWindow();

    const double value = m_chart.PaneMap(m_pane).YToValue(point.y());
    ValueRange& range = m_chart.panes[m_pane].range;
    if (!range.IsEmpty() && std::abs(value - m_pickedValue) > std::abs(m_pickedValue) / 100) {
        range.max = range.min + range.Span() / (value > m_pickedValue ? 1.03 : 0.97);
        m_pickedValue = m_chart.PaneMap(m_pane).YToValue(point.y());
    }
    Hover(point);
}

// The right end stands still, so the picked bar follows the mouse by a change of the zoom.
void ChartMouse::ZoomOnStrip(QPoint point)
{
    constexpr int kMostSpareSlots = 10;
    BarWindow& window = m_chart.window;
    const int bars = BarsFromPick(point);
    const int moved = point.x() - std::exchange(m_pressPoint, point).x();
    if (moved * bars <= 0)
        return;
    window.SetWantedSlots(
        std::max(std::min(window.WantedSlots() + bars, window.Held() + kMostSpareSlots), kFewestDraggedSlots));
    m_chart.Rescale();
}

ChartChange ChartMouse::Release(QPoint point)
{
    switch (std::exchange(m_drag, Drag::None)) {
    case Drag::Border:
        if (const std::optional<int> y = std::exchange(m_chart.draggedBorder, {}))
            m_chart.FinishPaneResize(m_pane, *y);
        return ChartChange::Scales;
    case Drag::Object: Drop(point); return ChartChange::Scales;
    case Drag::ZoomBox:
        if (const std::optional<QLine> box = std::exchange(m_chart.dragBox, {})) {
            ZoomToBox(*box);
            return ChartChange::Scales;
        }
        return ChartChange::None;
    default: return ChartChange::None;
    }
}

void ChartMouse::ZoomToBox(const QLine& box)
{
    constexpr int kFewestBars = 5;
    BarWindow& window = m_chart.window;
    const int first = window.ShownBarAtX(box.x1());
    const int end = window.ShownBarAtX(box.x2());
    if (end - first < kFewestBars)
        return;
    window.SetWantedSlots(end - first + (end == window.Held() - 1 ? 1 + BarWindow::kSpareSlots : 0));
    window.ScrollTo(first);
    m_chart.Rescale();
}

void ChartMouse::Drop(QPoint point)
{
    if (!m_chart.selection || !m_chart.selection->draggable)
        return;
    const ChartSelection dragged = *m_chart.selection;
    const std::optional<int> pane =
        m_chart.frame.DateStrip().contains(point) ? m_chart.panes.Count() : m_chart.PaneAt(point);
    if (pane) {
        m_chart.panes.MoveItem(*dragged.item, dragged.pane, *pane, m_copy);
        m_chart.Refresh();
    }
}

Qt::CursorShape ChartMouse::CursorAt(QPoint point) const
{
    switch (m_drag) {
    case Drag::Pan:
    case Drag::Stretch: return Qt::ClosedHandCursor;
    case Drag::StripZoom:
    case Drag::StripScroll: return Qt::SizeHorCursor;
    case Drag::Border: return Qt::SplitVCursor;
    case Drag::Object:
        if (!m_chart.selection || !m_chart.selection->draggable || m_chart.PaneAt(point) == m_pane)
            return Qt::SizeAllCursor;
        return m_copy ? Qt::DragCopyCursor : Qt::DragMoveCursor;
    case Drag::ZoomBox:
    case Drag::RightBox: return Qt::ArrowCursor;
    case Drag::None: break;
    }
    if (m_chart.frame.DateStrip().contains(point))
        return Qt::SizeHorCursor;
    if (m_panMode)
        return Qt::OpenHandCursor;
    return m_chart.HitTestBorder(point.y()) ? Qt::SplitVCursor : Qt::ArrowCursor;
}
