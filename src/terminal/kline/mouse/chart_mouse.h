// The drags of a chart: panning, the date strip, pane borders, indicators between panes, and the box over a range.
#pragma once

#include "terminal/kline/chart/cursor_moves.h"

// Each call leaves the chart ready to paint.
class ChartMouse {
public:
    explicit ChartMouse(KLineChart& chart) : m_chart(chart) {}

    ChartChange Press(QPoint point, Qt::MouseButton button);
    // `copy`: a dragged indicator is to stay in its old pane too.
    ChartChange Move(QPoint point, bool copy = false);
    // The box of the right button stays in the chart until the next press.
    ChartChange Release(QPoint point);

    // For a drag whose release went to another window.
    void Cancel() { m_drag = Drag::None; }

    bool IsDragging() const { return m_drag != Drag::None; }
    // The right button is down, and was not pressed for panning or scrolling.
    bool WantsMenu() const { return m_drag == Drag::RightBox; }
    Qt::CursorShape CursorAt(QPoint point) const;

    // While it is on, the left button pans and the right one stretches.
    bool IsPanMode() const { return m_panMode; }
    void SetPanMode(bool on);

private:
    enum class Drag { None, Pan, Stretch, StripZoom, StripScroll, Border, Object, ZoomBox, RightBox };

    Drag ChooseDrag(QPoint point, bool left);
    void Pan(QPoint point);
    void Stretch(QPoint point);
    void ZoomOnStrip(QPoint point);
    void Hover(QPoint point);
    void ZoomToBox(const QLine& box);
    void Drop(QPoint point);
    int BarsFromPick(QPoint point) const { return m_chart.window.BarAtX(point.x()) - m_pickedBar; }
    // The pane that the drag began in, which it cannot leave.
    QPoint WithinPane(QPoint point) const;

    KLineChart& m_chart;
    bool m_panMode = false;
    Drag m_drag = Drag::None;
    QPoint m_pressPoint;
    int m_pane = 0; // or the border
    int m_pickedBar = 0;
    double m_pickedValue = 0;
    bool m_copy = false;
};
