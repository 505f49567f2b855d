// The K-line chart at 1600 x 900 with prices, MA, VOL and MACD, against the same shapes drawn by a bare QPainter.
#include "bench/bench.h"
#include "platform/clock.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/kline/chart/cursor_moves.h"
#include "terminal/kline/mouse/chart_mouse.h"
#include "terminal/kline/mouse/hit_test.h"
#include "terminal/kline/paint/chart_painter.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace {

constexpr QSize kSize(1600, 900);
constexpr int kHeldBars = 5000;

std::vector<kline_bar> MakeBars(int count)
{
    std::vector<kline_bar> bars;
    float previous = 10;
    for (int i = 0; i < count; ++i) {
        const float close = float(10 + 2 * std::sin(i / 29.0) + 0.2 * std::sin(i * 1.3));
        bars.push_back({DateNumber(QDate(2024, 6, 12).addDays(i - count)), previous, std::max(previous, close) + 0.1F,
                        std::min(previous, close) - 0.1F, close, 2e7, uint32_t(2e6 + 1.5e6 * std::sin(i / 3.0))});
        previous = close;
    }
    return bars;
}

struct LoadedChart : KLineChart {
    LoadedChart(int shown, int held) : KLineChart(false)
    {
        stock_code_record record{.volumeUnit = 100, .amountFactor = 1, .market = MARKET_SH};
        record.code = "600839";
        record.name = "四川长虹";
        g_stockTable->SetRecords(MARKET_SH, {record});
        frame.size = kSize;
        frame.FitFont(g_drawKit.GetFont(KitFont::Chart));
        series.Reset(record.Id(), KLINE_PERIOD::Day);
        series.AddPage(MakeBars(held), held);
        window.SetWantedSlots(shown);
        TakeNewBars();
        window.ScrollBars(-10);
    }
};

void Repaint(benchmark::State& state, int shown, int held)
{
    LoadedChart chart(shown, held);
    QImage picture(kSize, QImage::Format_RGB32);
    int step = 1;
    for (auto _ : state) {
        ScrollUnderCursor(chart, step = -step);
        picture.fill(SchemeColor(ColorSlot::Background));
        Canvas canvas(&picture);
        PaintChart(canvas, chart);
        PaintCursorLayer(canvas, chart);
    }
}

void kline_paint(benchmark::State& state)
{
    Repaint(state, int(state.range(0)), kHeldBars);
}

// 250 bars shown of so many held.
void kline_paint_held(benchmark::State& state)
{
    Repaint(state, 250, int(state.range(0)));
}

void kline_paint_baseline(benchmark::State& state)
{
    const std::vector<kline_bar> bars = MakeBars(int(state.range(0)));
    const double step = double(kSize.width()) / double(bars.size());
    const int body = std::max(int(step * 0.7), 1);
    const auto yOf = [](float price) { return int(530 - (price - 7.5) * 100); };
    QImage picture(kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        picture.fill(Qt::black);
        std::vector<QLine> shadows[2];
        std::vector<QRect> blocks[2];
        QPolygon line;
        for (const kline_bar& bar : bars) {
            const int x = int(double(line.size()) * step);
            const bool up = bar.close > bar.open;
            shadows[up].emplace_back(x + body / 2, yOf(bar.high), x + body / 2, yOf(bar.low));
            blocks[up].push_back(QRect::span({x, yOf(bar.open)}, {x + body - 1, yOf(bar.close)}));
            blocks[up].push_back(QRect::span({x, 700}, {x + body - 1, 700 - int(bar.volume / 24000)}));
            line << QPoint(x, yOf(bar.close));
        }
        QPainter painter(&picture);
        for (const bool up : {false, true}) {
            painter.setPen(QPen(up ? Qt::red : Qt::cyan, 0));
            painter.drawLines(shadows[up].data(), int(shadows[up].size()));
            painter.setBrush(painter.pen().color());
            painter.setPen(Qt::NoPen);
            painter.drawRects(blocks[up].data(), int(blocks[up].size()));
        }
        painter.setPen(QPen(Qt::white, 0));
        for (int i = 0; i < 4; ++i)
            painter.drawPolyline(line.translated(0, 4 * i));
    }
}

// As the unit does it: the kept picture comes back where the crosshair was, and the cursor layer goes over it.
void kline_crosshair(benchmark::State& state)
{
    LoadedChart chart(250, kHeldBars);
    ChartMouse mouse(chart);
    QPixmap picture(kSize);
    picture.fill(Qt::black);
    QImage screen = picture.toImage().copy();
    FollowMouse(chart, QPoint(100, 100));
    QRegion covered;
    int moves = 0;
    for (auto _ : state) {
        ++moves;
        const QPoint point(100 + moves * 7 % 1400, 100 + moves * 3 % 400);
        mouse.Move(point);
        benchmark::DoNotOptimize(GetTipText(chart, point));
        const QRegion before = std::exchange(covered, CursorLayerRegion(chart));
        const QRegion region = before + covered;
        screen.paintEngine()->setSystemClip(region);
        QPainter painter(&screen);
        RestorePicture(painter, picture, region);
        Canvas canvas(painter);
        PaintCursorLayer(canvas, chart);
    }
}

BENCHMARK(kline_paint)->Arg(250)->Arg(2000);
BENCHMARK(kline_paint_baseline)->Arg(250)->Arg(2000);
BENCHMARK(kline_paint_held)->Arg(50000);
BENCHMARK(kline_crosshair);
const RatioTarget narrowTarget("kline_paint/250", 3);
const RatioTarget wideTarget("kline_paint/2000", 3);
const RatioTarget heldTarget("kline_paint_held/50000", 1.5, "kline_paint/250");
const RatioTarget crosshairTarget("kline_crosshair", 0.5, "kline_paint/250");

} // namespace
