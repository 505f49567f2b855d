#include "terminal/kline/paint/line_painter.h"

#include "platform/files.h"
#include "platform/numbers.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/paint/price_painter.h"

namespace {

constexpr int kOutputColors = 6;

QColor OutputColor(int number)
{
    return SchemeColor(ColorSlot(int(ColorSlot::Indicator1) + number % kOutputColors));
}

bool TakesNextColor(const kline_item& item, size_t line)
{
    const int style = item.formula->lines[line].style;
    if (style == LINE_PLAIN)
        return line >= item.out.size() || item.out[line].code == DrawCode::Line;
    return style != LINE_VOLUME_STICKS && style != LINE_COLOR_STICKS && style != LINE_CIRCLES;
}

bool IsVolume(const kline_item* item)
{
    return item->Name() == u"VOL";
}

class LinePainter {
public:
    LinePainter(const ItemCanvas& target, int line, const QColor& color)
        : m_target(target), m_canvas(target.canvas), m_record(target.item.formula->lines[line]),
          m_line(target.item.out[line]), m_pen{color, std::max(m_record.width, 1)}
    {}

    void Draw(bool selected)
    {
        m_canvas.SelectPen(m_pen);
        switch (m_record.style) {
        case LINE_PLAIN: DrawPlain(); break;
        case LINE_VOLUME_STICKS: DrawVolumeSticks(); break;
        case LINE_COLOR_STICKS: DrawColorSticks(); break;
        case LINE_STICKS: DrawSticks(); break;
        case LINE_WITH_STICKS:
            DrawLine();
            DrawSticks();
            break;
        case LINE_DOTS: ForEachPoint([&](int, QPoint point) { m_target.DrawDot(point, m_pen.color); }); break;
        case LINE_CROSSES: DrawCrosses(); break;
        case LINE_CIRCLES: DrawCircles(); break;
        default: return;
        }
        if (selected && m_line.code == DrawCode::Line)
            m_target.DrawHandles([&](int bar) { return PointAt(bar); }, 1);
    }

private:
    std::optional<QPoint> PointAt(int bar, size_t series = 0) const
    {
        return m_target.PointOf(bar, m_line.At(bar, series));
    }

    void ForEachPoint(const auto& draw, size_t series = 0) const
    {
        for (const int bar : m_target.Window().Shown())
            if (const std::optional<QPoint> point = PointAt(bar, series))
                draw(bar, *point);
    }

    // The places of icons and texts: the prices of the bars whose condition is 1.
    void ForEachFlagged(const auto& draw) const
    {
        ForEachPoint(
            [&](int bar, QPoint point) {
                if (std::abs(m_line.At(bar) - 1) < kValueTolerance)
                    draw(bar, point);
            },
            1);
    }

    void DrawPlain() const
    {
        // A small chart has no room for the volume's averages.
        if (m_target.chart.frame.small && IsVolume(&m_target.item))
            return;
        switch (m_line.code) {
        case DrawCode::Line: return m_record.width >= 1 ? DrawLine() : void();
        case DrawCode::KLine: return DrawFormulaKLine();
        case DrawCode::StickBars: return DrawStickBars();
        case DrawCode::Icons: return DrawIcons();
        case DrawCode::Texts: return DrawTexts();
        }
    }

    void DrawLine() const
    {
        m_target.DrawRuns([&](int bar) { return PointAt(bar); });
    }

    void DrawSticks() const
    {
        ForEachPoint([&](int, QPoint point) { m_target.DrawVertical(point.x(), m_zero, point.y(), m_pen); });
    }

    void DrawColorSticks() const
    {
        const Pen up = g_drawKit.GetPen(KitPen::UpBar);
        const Pen down = g_drawKit.GetPen(KitPen::DownBar);
        ForEachPoint([&](int bar, QPoint point) {
            m_target.DrawVertical(point.x(), m_zero, point.y(), m_line.At(bar) >= kValueTolerance ? up : down);
        });
    }

    // A level bar goes by the close before it.
    bool Falls(int index) const
    {
        const kline_bar& bar = m_target.Bar(index);
        if (std::abs(bar.close - bar.open) > kValueTolerance)
            return bar.close < bar.open;
        return index > 0 && bar.close < m_target.Bar(index - 1).close - kValueTolerance;
    }

    void DrawVolumeSticks() const
    {
        const std::vector<kline_item*>& items = m_target.chart.panes[m_target.pane].items;
        const int slot = int(std::ranges::find(items, &m_target.item) - items.begin());
        // Dragged over something else, they must not hide it.
        const bool outlines = std::any_of(items.begin() + 1, items.end(), IsVolume);
        const int half = m_target.Window().HalfBody();
        const QColor up = SchemeColor(ColorSlot::Up);
        const QColor down = SchemeColor(ColorSlot::DownBar);
        ForEachPoint([&](int bar, QPoint point) {
            const int x = point.x();
            const int top = m_line.At(bar) > 0.1F ? std::min(point.y(), m_zero - 1) : point.y();
            if (m_target.chart.frame.small)
                m_target.DrawVertical(x, m_zero, top, {SchemeColor(ColorSlot::Unchanged)});
            else if (outlines)
                m_canvas.DrawRectEx(x - half, top, x + half, m_zero, {OutputColor(slot % (kOutputColors - 1))});
            else
                m_target.DrawBlock(x - half, top, x + half, m_zero, Falls(bar) ? down : up, !Falls(bar));
        });
    }

    void DrawCrosses() const
    {
        const double step = m_target.Window().Step();
        const int radius = step < 5 ? 1 : step < 10 ? 2 : 3;
        ForEachPoint([&](int, QPoint point) { m_canvas.DrawCross(point.x(), point.y(), radius); });
    }

    // The line's width is their diameter.
    void DrawCircles() const
    {
        m_canvas.SelectPen(Pen{m_pen.color});
        ForEachPoint([&](int, QPoint point) {
            if (m_record.width > 3)
                m_canvas.DrawCircle(point.x(), point.y(), m_record.width / 2, m_pen.color);
            else
                m_canvas.DrawPoints({&point, 1}, m_pen.color);
        });
    }

    int HalfOfWidenedBody() const { return int(m_record.width * m_target.Window().Body() / 2); }

    void DrawStickBars() const
    {
        const int newest = m_target.Window().Held() - 1;
        const float width = m_line.At(newest, 3);
        const float fill = m_line.At(newest, 4);
        const int half = width < -kValueTolerance  ? HalfOfWidenedBody()
                         : width < kValueTolerance ? 0
                                                   : 1 + Saturate<int16_t>(0.16 * width * m_target.Window().Body());
        const auto drawBar = [&](int bar, QPoint from) {
            const std::optional<QPoint> to = PointAt(bar, 2);
            if (!to || !HasCalcValue(m_line.At(bar)) || std::abs(m_line.At(bar)) <= kValueTolerance)
                return;
            const int left = from.x() - half;
            const int right = from.x() + half;
            if (std::abs(fill + 1) < kValueTolerance) {
                m_canvas.FillBar(left, from.y(), right, to->y(), KitFill::Background);
                m_canvas.DrawDottedRect(left, from.y(), right, to->y(), m_pen.color, 2);
            } else {
                m_target.DrawBlock(left, from.y(), right, to->y(), m_pen.color, std::abs(fill) >= kValueTolerance);
            }
        };
        ForEachPoint(drawBar, 1);
    }

    void DrawFormulaKLine() const
    {
        for (const int index : m_target.Window().Shown()) {
            const kline_bar bar{.open = m_line.At(index, 1),
                                .high = m_line.At(index, 0),
                                .low = m_line.At(index, 2),
                                .close = m_line.At(index, 3)};
            if (!std::ranges::all_of(std::array{bar.open, bar.high, bar.low, bar.close}, HasCalcValue))
                continue;
            Candle candle = m_target.CandleOf(index, bar);
            candle.halfWidth = HalfOfWidenedBody();
            m_target.DrawCandle(candle, GetBarColour(bar), bar.close > bar.open && !g_settings.realUpK);
        }
    }

    void DrawIcons() const
    {
        constexpr int kSide = 16;
        const int icon = Saturate<int>(m_line.At(m_target.Window().Last(), 2)) % 10;
        if (icon > 0)
            ForEachFlagged(
                [&](int, QPoint point) { DrawChartArt(m_canvas, point, kSide, "icon" + QString::number(icon)); });
    }

    void DrawTexts() const
    {
        const std::optional<QByteArray> file = ReadFile(UserPath(kFormulaTextFile));
        if (!file)
            return;
        const std::vector<formula_text_record> texts = ParseLeadingRecords<formula_text_record>(*file);
        const QColor color = m_record.HasOwnColor() ? m_pen.color : SchemeColor(ColorSlot::Unchanged);
        m_canvas.SelectPen(KitPen::Axis);
        m_canvas.SelectFont(m_target.Window().Step() > 9 ? KitFont::Chart : KitFont::Small);
        ForEachFlagged([&](int bar, QPoint point) {
            m_canvas.DrawCircle(point.x(), point.y(), 3, SchemeColor(ColorSlot::Highlight));
            if (const int number = Saturate<int>(m_line.At(bar, 2)); number >= 0 && number < std::ssize(texts))
                m_canvas.PrintText(point.x() + 4, point.y() - 6, color, texts[number].Text());
        });
        m_canvas.SelectFont(KitFont::Chart);
    }

    const ItemCanvas& m_target;
    Canvas& m_canvas;
    const FormulaLine& m_record;
    const CalcLine& m_line;
    Pen m_pen;
    int m_zero = m_target.y(0);
};

} // namespace

std::vector<QColor> OutputLineColors(const kline_pane& pane, const kline_item& item)
{
    std::vector<QColor> colors;
    int next = 0;
    for (const kline_item* other : pane.items) {
        for (size_t line = 0; other->key.kind == ItemKind::Indicator && line < other->formula->lines.size(); ++line) {
            const FormulaLine& record = other->formula->lines[line];
            if (other == &item)
                colors.push_back(record.HasOwnColor() ? FromColorRef(record.color) : OutputColor(next));
            next += TakesNextColor(*other, line);
        }
    }
    return colors;
}

void DrawOutputLines(const ItemCanvas& target)
{
    const std::vector<QColor> colors = OutputLineColors(target.chart.panes[target.pane], target.item);
    const bool selected = target.chart.IsSelected(target.pane, target.item);
    for (int line = 0; line < int(std::min(colors.size(), target.item.out.size())); ++line)
        LinePainter(target, line, colors[line]).Draw(selected && target.chart.selection->line == line);
}
