// What the painters of one item share: where its bars and values stand, and the shapes that several of them use.
#pragma once

#include "terminal/controls/draw/canvas.h"
#include "terminal/kline/chart/kline_chart.h"

// In pixels.
struct Candle {
    int x;
    int halfWidth;
    int open;
    int high;
    int low;
    int close;
};

struct ItemCanvas {
    Canvas& canvas;
    const KLineChart& chart;
    int pane;
    const kline_item& item;
    ValueMap y;

    const BarWindow& Window() const { return chart.window; }
    const PaneRects& Rects() const { return chart.panes[pane].rects; }
    const kline_bar& Bar(int index) const { return (*item.bars)[index]; }
    // Nothing where the value is missing.
    std::optional<QPoint> PointOf(int bar, float value) const
    {
        return HasCalcValue(value) ? std::optional(QPoint(Window().X(bar), y(value))) : std::nullopt;
    }
    Candle CandleOf(int index, const kline_bar& bar) const
    {
        return {Window().X(index), Window().HalfBody(), y(bar.open), y(bar.high), y(bar.low), y(bar.close)};
    }

    // Both ends belong to it, in either order.
    void DrawVertical(int x, int from, int to, const Pen& pen) const;
    // All four edges belong to it. A hollow one hides what lies behind it.
    void DrawBlock(int left, int from, int right, int to, const QColor& color, bool hollow = false) const;
    void DrawCandle(const Candle& candle, const QColor& color, bool hollow) const;
    // A disc with its outline in the selected pen; a speck where the bars are narrow.
    void DrawDot(QPoint point, const QColor& color) const;

    // One polyline for each run of shown bars to which pointOf(bar) gives a point.
    void DrawRuns(const auto& pointOf) const
    {
        std::vector<QPoint> run;
        run.reserve(Window().Count());
        for (int bar = Window().First(); bar <= Window().Last() + 1; ++bar) {
            if (const std::optional<QPoint> point = bar <= Window().Last() ? pointOf(bar) : std::nullopt) {
                run.push_back(*point);
                continue;
            }
            if (run.size() > 1)
                canvas.DrawPolyline(run);
            run.clear();
        }
    }

    // The squares that show a selection, some way apart on every `stride`th bar.
    void DrawHandles(const auto& pointOf, int stride, KitFill fill = KitFill::Unchanged) const
    {
        constexpr int kDistance = 40;
        int previous = 0;
        for (int bar = Window().First(); bar <= Window().Last(); bar += stride) {
            if (const std::optional<QPoint> point = pointOf(bar); point && point->x() - previous > kDistance) {
                canvas.FillBar(QRect(*point - QPoint(2, 2), QSize(5, 5)), fill);
                previous = point->x();
            }
        }
    }
};

// The handles of bars and dots stand on every sixth.
constexpr int kSparseHandles = 6;

// Our own art, by its name in :/terminal/kline/.
void DrawChartArt(Canvas& canvas, QPoint centre, int side, const QString& name, const QColor& tint = {});
