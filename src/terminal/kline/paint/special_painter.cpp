#include "terminal/kline/paint/special_painter.h"

#include "libs/formula/special_lines.h"
#include "terminal/kline/paint/price_painter.h"

namespace {

constexpr int kCell = 8;

// A candle between two edges.
void DrawWideCandle(const ItemCanvas& target, const kline_bar& bar, int left, int right, const QColor& outline,
                    bool fillDown)
{
    const bool down = bar.close <= bar.open - kValueTolerance;
    target.DrawVertical((left + right) / 2, target.y(bar.high), target.y(bar.low), {GetBarColour(bar)});
    if (!down || fillDown)
        target.DrawBlock(left, target.y(bar.open), right, target.y(bar.close), down ? GetBarColour(bar) : outline,
                         !down);
}

// Side by side, each as wide as its share of the volume.
void DrawEqualVolume(const ItemCanvas& target, bool asCandles)
{
    constexpr int kMostFilledBars = 399;
    const BarWindow& window = target.Window();
    double total = 0;
    for (const int index : window.Shown())
        total += target.Bar(index).volume;
    const double width = double(target.Rects().outer.width()) * window.Count() / window.WantedSlots();

    const QColor up = SchemeColor(ColorSlot::Up);
    double x = 0;
    for (const int index : window.Shown()) {
        const kline_bar& bar = target.Bar(index);
        const int left = int(x);
        x += total > 0 ? bar.volume * width / total : width / window.Count();
        if (asCandles)
            DrawWideCandle(target, bar, left, int(x), up, window.Count() <= kMostFilledBars);
        else
            target.canvas.DrawRectEx(left, target.y(bar.high), int(x), target.y(bar.low), {up});
    }
}

// Each in its place, the busiest four slots wide.
void DrawCompressed(const ItemCanvas& target)
{
    const BarWindow& window = target.Window();
    uint32_t largest = 0;
    for (const int index : window.Shown())
        largest = std::max(largest, target.Bar(index).volume);
    for (const int index : window.Shown()) {
        const kline_bar& bar = target.Bar(index);
        const int left = window.X(index) - window.HalfBody();
        const double width = (bar.volume > 0 ? double(bar.volume) / largest : 1) * 4 * window.Step();
        DrawWideCandle(target, bar, left, std::min(left + int(width), RightOf(target.Rects().outer)), GetBarColour(bar),
                       true);
    }
}

struct OXColumn {
    bool rising;
    ValueRange prices;
};

// Without a reversal amount the closes decide when a column turns; with one, the highs and lows.
std::vector<OXColumn> BuildOXColumns(const ItemCanvas& target, std::optional<double> reversal)
{
    std::vector<OXColumn> columns;
    for (int index = std::max(target.Window().First(), 1); index <= target.Window().Last(); ++index) {
        const kline_bar& bar = target.Bar(index);
        const kline_bar& previous = target.Bar(index - 1);
        bool rising = bar.close > previous.close;
        if (reversal && !columns.empty())
            rising = columns.back().rising ? bar.high > previous.high || previous.low - bar.low <= *reversal
                                           : bar.low >= previous.low && bar.high - previous.high > *reversal;

        if (columns.empty() || columns.back().rising != rising)
            columns.push_back({rising, {bar.low, bar.high}});
        else if (reversal)
            columns.back().prices.Include(rising ? bar.high : bar.low);
        else
            columns.back().prices.Include({bar.low, bar.high});
    }
    return columns;
}

// The rows of cells that the prices cover, counted from the plot's top.
auto RowsOf(const ItemCanvas& target, const ValueRange& prices)
{
    const QRect plot = target.Rects().plot;
    const auto rowOf = [&](double price) { return std::clamp(target.y(price) - plot.top(), 0, plot.height()) / kCell; };
    return std::views::iota(rowOf(prices.max), std::max(rowOf(prices.min) + 1, rowOf(prices.max)));
}

void DrawOXColumns(const ItemCanvas& target, std::optional<double> reversal)
{
    int x = kCell / 2;
    for (const OXColumn& column : BuildOXColumns(target, reversal)) {
        if (x > target.Rects().outer.width() - kCell)
            break;
        target.canvas.SelectPen(column.rising ? KitPen::DownBar : KitPen::UpBar);
        for (const int row : RowsOf(target, column.prices)) {
            const int y = target.Rects().plot.top() + row * kCell + kCell / 2;
            if (column.rising)
                target.canvas.DrawCross(x, y, 3);
            else
                target.canvas.DrawCircle(x, y, 3);
        }
        x += kCell;
    }
}

QChar GetTpoLetter(int number)
{
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return QLatin1Char(kLetters[std::min<size_t>(number, kLetters.size() - 1)]);
}

// Each bar adds its letter to every row of prices that it traded in.
void DrawMarketProfile(const ItemCanvas& target)
{
    const QRect plot = target.Rects().plot;
    std::vector<int> letters(plot.height() / kCell + 1);
    target.canvas.SelectFont(g_drawKit.GetFont("Arial", 11, QFont::Bold));
    for (const int index : target.Window().Shown()) {
        const QString letter = GetTpoLetter(index - target.Window().First());
        for (const int row : RowsOf(target, {target.Bar(index).low, target.Bar(index).high}))
            if (const int x = kCell * ++letters[row]; x < plot.width() - kCell)
                target.canvas.PrintText(x, plot.top() + kCell * row - 2, SchemeColor(ColorSlot::ChartText), letter);
    }
    target.canvas.SelectFont(KitFont::Chart);
}

void DrawBricks(const ItemCanvas& target)
{
    for (const int index : target.Window().Shown()) {
        const Candle brick = target.CandleOf(index, target.Bar(index));
        target.DrawBlock(brick.x - brick.halfWidth, brick.high, brick.x + brick.halfWidth, brick.low,
                         GetBarColour(target.Bar(index)));
    }
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

QColor DirectionColor(QPoint move)
{
    constexpr QColor kYellow(252, 252, 84), kCyan(0, 168, 168), kBlue(0, 0, 168), kRed(168, 0, 0), kGray(192, 192, 192);
    // Up, level and down; each to the left, straight and to the right.
    constexpr QColor kColors[3][3] = {{kBlue, kCyan, kYellow}, {kRed, kGray, kCyan}, {kCyan, kGray, kBlue}};
    return kColors[Sign(move.y()) + 1][Sign(move.x()) + 1];
}

} // namespace

void DrawSpecialLine(const ItemCanvas& target)
{
    switch (SpecialLine(target.item.key.index)) {
    case SPECIAL_EQUVOL: return DrawEqualVolume(target, false);
    case SPECIAL_EQUK: return DrawEqualVolume(target, true);
    case SPECIAL_CAN: return DrawCompressed(target);
    case SPECIAL_OX: return DrawOXColumns(target, std::nullopt);
    case SPECIAL_OXHL: {
        const int rows = std::max((target.Rects().outer.height() + 5) / kCell, 1);
        return DrawOXColumns(target, target.chart.panes[target.pane].range.Span() * 2 / rows);
    }
    case SPECIAL_TPO: return DrawMarketProfile(target);
    case SPECIAL_TBL: return DrawBricks(target);
    case SPECIAL_TOW: return DrawTowerLine(target);
    case kSpecialLineCount: break;
    }
}

void DrawDotLine(const ItemCanvas& target)
{
    const auto pointOf = [&](int bar) { return target.PointOf(bar, target.item.Value(0, bar)); };
    for (const int bar : target.Window().Shown()) {
        if (const std::optional<QPoint> point = pointOf(bar)) {
            const bool above = target.item.Value(0, bar) >= target.Bar(bar).close + kValueTolerance;
            const QColor color = SchemeColor(above ? ColorSlot::DownText : ColorSlot::Up);
            target.canvas.SelectPen(Pen{color});
            target.DrawDot(*point, color);
        }
    }
    if (target.chart.IsSelected(target.pane, target.item))
        target.DrawHandles(pointOf, kSparseHandles);
}

void DrawXYLine(const ItemCanvas& target)
{
    constexpr int kEndTick = 10;
    const kline_item& item = target.item;
    ValueRange across;
    for (const int bar : target.Window().Shown())
        if (HasCalcValue(item.Value(1, bar)))
            across.Include(item.Value(1, bar));
    const QRect plot = target.Rects().plot;
    const double span = std::max(across.max, 0.0) - across.min;
    const double scale = span < 0.00001 ? 1 : (plot.width() - 1) / span;

    std::optional<QPoint> previous;
    for (const int bar : target.Window().Shown()) {
        if (!HasCalcValue(item.Value(0, bar)) || !HasCalcValue(item.Value(1, bar)) ||
            !std::isfinite(item.Value(1, bar)))
            continue;
        const QPoint point(qRound(plot.right() - scale * (item.Value(1, bar) - across.min)),
                           target.y(item.Value(0, bar)));
        const QPoint from = std::exchange(previous, point).value_or(point);
        const QPoint move = point - from;
        std::vector<QLine> lines{{from, point}};
        if (bar == target.Window().Last())
            lines.insert(lines.end(), {{point - QPoint(Sign(move.x()) * kEndTick, 0), point},
                                       {point - QPoint(0, Sign(move.y()) * kEndTick), point}});
        target.canvas.SelectPen(Pen{DirectionColor(move)});
        target.canvas.DrawLines(lines);
    }
}
