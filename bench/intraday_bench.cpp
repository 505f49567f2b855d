#include "bench/bench.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/quote_units/intraday/intraday_painter.h"

#include <QImage>

namespace {

constexpr QSize kSize(1600, 900);

IntradayChart MakeFullDay()
{
    IntradayChart chart;
    chart.Today().prevClose = 10;
    for (int i = 0; i < kMinutePointsPerDay; ++i)
        chart.Today().points.push_back({.price = float(10 + 0.3 * std::sin(i / 17.0) + 0.02 * (i * 7 % 5)),
                                        .average = float(10 + 0.1 * std::sin(i / 60.0)),
                                        .volume = uint32_t(200 + i * 7919 % 3000)});
    chart.panes = IntradayPanes::Arrange(kSize, ChartSize::Big, false, 55, 15);
    chart.axis = TimeAxis(chart.panes.left, chart.panes.right, kDefaultSessions, 1);
    chart.ComputeScales();
    return chart;
}

// As after a new quote: the scales, then grid, labels and series.
void intraday_paint(benchmark::State& state)
{
    IntradayChart chart = MakeFullDay();
    QImage picture(kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        chart.ComputeScales();
        picture.fill(Qt::black);
        Canvas canvas(&picture);
        DrawIntradayChart(canvas, chart, kSize.width());
    }
}

void intraday_paint_baseline(benchmark::State& state)
{
    const IntradayChart chart = MakeFullDay();
    QPolygon prices, averages;
    QList<QLine> sticks;
    for (int i = 0; const minute_point& point : chart.Today().points) {
        const int x = chart.axis.X({0, i++});
        prices << QPoint(x, chart.price.Y(point.price));
        averages << QPoint(x, chart.price.Y(point.average));
        sticks << QLine(x, chart.volume.Y(point.volume), x, chart.panes.volumeBottom);
    }
    QImage picture(kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        picture.fill(Qt::black);
        QPainter painter(&picture);
        painter.setPen(Qt::white);
        painter.drawPolyline(prices);
        painter.setPen(Qt::yellow);
        painter.drawPolyline(averages);
        painter.drawLines(sticks);
    }
}

BENCHMARK(intraday_paint);
BENCHMARK(intraday_paint_baseline);
const RatioTarget paintTarget("intraday_paint", 3);

} // namespace
