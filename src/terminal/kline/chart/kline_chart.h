// Everything that a K-line chart shows, without a window: what the painters read and the keys and the mouse change.
#pragma once

#include "terminal/kline/items/pane_set.h"
#include "terminal/kline/series/chart_events.h"
#include "terminal/kline/series/interval_statistics.h"

#include <QLine>

// What the user has clicked: an item, or an event's mark.
struct ChartSelection {
    int pane = 0;
    std::optional<ItemKey> item;
    int line = 0; // of an indicator
    bool draggable = false;
    std::optional<EventKind> event;
    int record = 0; // a position in the event's list

    bool Is(ItemKind kind) const { return item && item->kind == kind; }
};

struct Crosshair {
    enum class Mode { Off, Mouse, Keyboard };

    Mode mode = Mode::Off;
    int bar = 0;                 // remembered while it is off
    std::optional<QPoint> point; // none while it is off, or the mouse is over a strip or a border

    bool IsOn() const { return mode != Mode::Off; }
};

// After a change of the series, the items or the size call Refresh; after one of the window or the axis, Rescale.
struct KLineChart {
    explicit KLineChart(bool small);

    void Refresh();
    void Rescale();
    // Rescale, but the panes keep their ranges.
    void FollowWindow();
    // Other bars have come, or the same ones in another form.
    void TakeNewBars();

    // Of the pane's own axis.
    ValueMap PaneMap(int pane) const;
    // Items that do not share the pane's axis have a scale of their own.
    ValueMap ItemMap(int pane, const kline_item& item) const;
    // The price that the percentage axis counts from: the first shown open. Nothing when there is no such price.
    std::optional<double> PercentBase(const kline_item& priceLine) const;
    // Where the bar closes in the main pane.
    QPoint BarPoint(int bar) const;

    // By the outer rectangles.
    std::optional<int> PaneAt(QPoint point) const;
    // The upper of the two panes whose border lies near that height.
    std::optional<int> HitTestBorder(int y) const;
    // Refreshes too.
    void FinishPaneResize(int border, int y);

    // The bar that the titles describe: the crosshair's, else the last shown.
    int DescribedBar() const
    {
        return crosshair.IsOn() && window.IsShown(crosshair.bar) ? crosshair.bar : window.Last();
    }
    // Where the strips show the value and the date.
    std::optional<QPoint> ReadingPoint() const { return crosshair.point ? crosshair.point : pointer; }
    bool IsSelected(int pane, const kline_item& item) const
    {
        return selection && selection->pane == pane && selection->item == item.key;
    }
    bool HasOverlay() const { return !panes.Overlays().empty(); }

    BarSeries series;
    ChartEvents events;
    PaneSet panes;
    BarWindow window;
    ChartFrame frame;
    SplitTable splits;
    AxisKind axisKind;

    std::optional<ChartSelection> selection;
    Crosshair crosshair;
    std::optional<QPoint> pointer;
    std::vector<int> intervalMarks;   // bars, set with the space bar
    std::optional<QLine> dragBox;     // from the press to the opposite corner
    std::optional<int> draggedBorder; // its height

private:
    void LayOutPanes();
    ValueRange PaneScale(int pane) const;
    void WidenForPercentages(ValueRange& range) const;
};
