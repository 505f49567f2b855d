// The canvas against bare QPainter calls, on a 1600 x 900 picture.

#include "bench/bench.h"
#include "terminal/controls/draw/canvas.h"

#include <QImage>

#include <cmath>

namespace {

constexpr int kRows = 44;
constexpr int kColumns = 20;
constexpr int kCandles = 250;

QImage MakePicture()
{
    QImage picture(1600, 900, QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

// A page of prices, none of which was on the page before.
void ForEachCell(int& page, auto draw)
{
    ++page;
    for (int cell = 0; cell < kRows * kColumns; ++cell)
        draw(cell % kColumns * 80, cell / kColumns * 20, float((cell * 37 + page) % 9000) / 100);
}

void canvas_prices(benchmark::State& state)
{
    QImage picture = MakePicture();
    for (int page = 0; auto _ : state) {
        Canvas canvas(&picture);
        canvas.SelectFont(KitFont::Report);
        ForEachCell(page, [&](int x, int y, float price) { canvas.PrintPrice(x, y, price, 45, 2, 75); });
    }
}

void canvas_prices_baseline(benchmark::State& state)
{
    QImage picture = MakePicture();
    for (int page = 0; auto _ : state) {
        QPainter painter(&picture);
        painter.setFont(g_drawKit.GetFont(KitFont::Report).Font());
        ForEachCell(page, [&](int x, int y, float price) {
            painter.setPen(PriceColor(price, 45));
            painter.drawText(QRect(x, y, 75, 16), Qt::AlignRight, QString::number(price, 'f', 2));
        });
    }
}

std::vector<QPoint> CandleCentres()
{
    std::vector<QPoint> centres;
    centres.reserve(kCandles);
    for (int i = 0; i < kCandles; ++i)
        centres.emplace_back(10 + i * 6, 400 + int(200 * std::sin(i / 9.0)));
    return centres;
}

void canvas_candles(benchmark::State& state)
{
    QImage picture = MakePicture();
    const std::vector<QPoint> centres = CandleCentres();
    for (auto _ : state) {
        Canvas canvas(&picture);
        for (const QPoint centre : centres) {
            canvas.SelectPen(KitPen::DownBar);
            canvas.DrawLine(centre.x(), centre.y() - 40, centre.x(), centre.y() + 40);
            canvas.FillBar(centre.x() - 2, centre.y() - 20, centre.x() + 2, centre.y() + 20, KitFill::DownBar);
        }
        canvas.DrawPolyline(centres);
    }
}

void canvas_candles_baseline(benchmark::State& state)
{
    QImage picture = MakePicture();
    const std::vector<QPoint> centres = CandleCentres();
    for (auto _ : state) {
        QList<QLine> wicks;
        QList<QRect> bodies;
        for (const QPoint centre : centres) {
            wicks << QLine(centre - QPoint(0, 40), centre + QPoint(0, 40));
            bodies << QRect(centre - QPoint(2, 20), QSize(5, 40));
        }
        QPainter painter(&picture);
        painter.setPen(Qt::cyan);
        painter.drawLines(wicks);
        painter.drawPolyline(centres.data(), kCandles);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::cyan);
        painter.drawRects(bodies);
    }
}

BENCHMARK(canvas_prices);
BENCHMARK(canvas_prices_baseline);
const RatioTarget pricesTarget("canvas_prices", 0.4);

BENCHMARK(canvas_candles);
BENCHMARK(canvas_candles_baseline);
const RatioTarget candlesTarget("canvas_candles", 1.5);

} // namespace
