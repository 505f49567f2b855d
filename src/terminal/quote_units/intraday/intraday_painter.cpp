#include "terminal/quote_units/intraday/intraday_painter.h"

#include "platform/format.h"
#include "platform/numbers.h"
#include "terminal/controls/draw/chart_geometry.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/quote_session/login/connect_config.h"

namespace {

// The minutes between the grid's vertical lines.
int GridStep(const IntradayChart& chart)
{
    const int step = chart.axis.PointsPerDay() > 500 ? 180 : 30;
    return chart.size == ChartSize::Big ? step : 2 * step;
}

void DrawTimeGrid(Canvas& canvas, const IntradayChart& chart)
{
    const IntradayPanes& panes = chart.panes;
    const int step = GridStep(chart);
    for (const TimeAxis::Session& session : chart.axis.Sessions()) {
        for (int minute = step; minute < session.time.Length(); minute += step) {
            const int x = chart.axis.EdgeX({session.day, session.firstPoint + minute});
            canvas.DrawDottedLine(x, panes.priceTop, x, panes.volumeBottom, SchemeColor(ColorSlot::Axis), 2);
        }
        const int end = chart.axis.EdgeX({session.day, session.firstPoint + session.time.Length()});
        // The midday break covers `end` and the pixel after it. A pen two pixels wide draws both in one stroke,
        // which no scale splits in two.
        if (chart.axis.Days() == 1 && session.number % 2 == 0 && end < panes.right)
            canvas.DrawLineEx(end + 1, panes.priceTop, end + 1, panes.bottom, g_drawKit.GetPen(KitPen::AxisBold));
        else
            canvas.DrawLine(end, panes.priceTop, end, panes.bottom);
    }
}

// The y of the line that ends division `i` of `count`.
int DivisionY(int top, int bottom, int i, int count)
{
    return top + (bottom - top) * i / count;
}

void DrawFrame(Canvas& canvas, const IntradayChart& chart, int width)
{
    const IntradayPanes& panes = chart.panes;
    const bool big = chart.size == ChartSize::Big;
    const auto solid = [&](int y) { canvas.DrawLine(panes.left, y, panes.right, y); };
    const auto dotted = [&](int y) {
        canvas.DrawDottedLine(panes.left, y, panes.right, y, SchemeColor(ColorSlot::Axis), 3);
    };
    const auto divide = [](int top, int bottom, int count, const auto& draw) {
        for (int i = 1; i < count; ++i)
            draw(DivisionY(top, bottom, i, count));
    };
    const auto gridLine = [&](int y) { big ? solid(y) : dotted(y); };

    canvas.SelectPen(KitPen::Axis);
    canvas.DrawLine(panes.left, big ? panes.priceTop : 0, panes.left, panes.bottom);
    canvas.DrawLine(panes.right, big ? 0 : panes.priceTop, panes.right,
                    big ? panes.bottom + canvas.Font().Height() + 3 : panes.bottom);
    canvas.DrawLine(0, panes.bottom, width, panes.bottom);
    solid(panes.priceTop);
    divide(panes.priceTop, panes.middle, panes.priceDivisions, gridLine);
    divide(panes.middle, panes.priceBottom, panes.priceDivisions, gridLine);
    divide(panes.priceBottom, panes.volumeBottom, panes.volumeDivisions, gridLine);
    for (const int y : {panes.middle, panes.priceBottom, panes.volumeBottom}) {
        if (big && y < panes.bottom) // `y` and the pixel under it, as the midday break
            canvas.DrawLineEx(panes.left, y + 1, panes.right, y + 1, g_drawKit.GetPen(KitPen::AxisBold));
        else
            solid(y);
    }
    if (chart.lowerPane == LowerPane::Forces)
        divide(panes.volumeBottom, panes.bottom, panes.lowerDivisions, dotted);
    else if (chart.lowerPane == LowerPane::VolumeRatio && chart.HasReference())
        dotted(chart.ratio.Y(0));
    DrawTimeGrid(canvas, chart);
}

int AxisDecimals(const IntradayChart& chart)
{
    return chart.traits.isForeignIndex || (chart.traits.isIndex && chart.Reference() > 1000) ? 0
                                                                                             : chart.traits.decimals;
}

QString PercentText(const IntradayChart& chart, double price)
{
    return Format("%6.2f%%", std::abs(price - chart.Reference()) * 100 / chart.Reference());
}

QString LowerText(const IntradayChart& chart, int y)
{
    return chart.lowerPane == LowerPane::Forces ? FormatVolume(Saturate<uint32_t>(chart.force.ValueAt(y)))
                                                : Format("%.2f", chart.ratio.ValueAt(y));
}

enum class AxisSide { Left, Right };

// Only a big chart has a left axis; its right one then shows percentages and the open interest.
void DrawAxisLabels(Canvas& canvas, const IntradayChart& chart, int width, AxisSide side)
{
    const IntradayPanes& panes = chart.panes;
    const bool second = side == AxisSide::Right && chart.size == ChartSize::Big;
    const int x = side == AxisSide::Left ? 0 : panes.right;
    const int room = (side == AxisSide::Left ? panes.left : width - panes.right) - 2;
    const int height = canvas.Font().Height();
    const auto print = [&](int y, const QColor& color, const QString& text) {
        canvas.PrintTextRight(x, y - height / 2, color, room, text);
    };

    const int divisions = panes.priceDivisions;
    for (int i = -divisions; i <= divisions; ++i) {
        const double price = chart.Reference() + chart.halfRange * i / divisions;
        const int y = i > 0 ? DivisionY(panes.priceTop, panes.middle, divisions - i, divisions)
                            : DivisionY(panes.middle, panes.priceBottom, -i, divisions);
        print(y, PriceColor(float(i), 0),
              second ? PercentText(chart, price) : FormatNumber(float(price), AxisDecimals(chart)));
    }
    for (int i = 1; i < panes.volumeDivisions; ++i) {
        const int y = DivisionY(panes.priceBottom, panes.volumeBottom, i, panes.volumeDivisions);
        const double volume = chart.volume.high * (panes.volumeDivisions - i) / panes.volumeDivisions;
        if (!second || !chart.traits.isFutures)
            print(y, SchemeColor(ColorSlot::Volume), FormatVolume(Saturate<uint32_t>(volume)));
        else if (y <= chart.openInterest.bottom)
            print(y, SchemeColor(ColorSlot::Unchanged),
                  FormatVolume(Saturate<uint32_t>(chart.openInterest.ValueAt(y))));
    }
    for (int i = 1; chart.lowerPane != LowerPane::None && i < panes.lowerDivisions; ++i) {
        const int y = DivisionY(panes.volumeBottom, panes.bottom, i, panes.lowerDivisions);
        print(y, SchemeColor(ColorSlot::Unchanged), LowerText(chart, y));
    }
}

void DrawTimeLabels(Canvas& canvas, const IntradayChart& chart)
{
    const TimeAxis& axis = chart.axis;
    int freeFrom = 0;
    const auto print = [&](ChartSpot spot, const QString& text) {
        const int x = axis.EdgeX(spot) - canvas.Font().Width(text) / 2;
        if (x >= freeFrom && x + canvas.Font().Width(text) < chart.panes.right)
            freeFrom =
                x + 6 + canvas.PrintText(x, chart.panes.bottom + 2, SchemeColor(ColorSlot::AxisText), text).width();
    };
    const int step = axis.PointsPerDay() > 500 ? 180 : 60;
    for (const TimeAxis::Session& session : axis.Sessions()) {
        if (axis.Days() == 1) {
            for (int minute = 0; minute < session.time.Length(); minute += step)
                print({0, session.firstPoint + minute}, FormatMinuteOfDay(session.time.open + minute));
        } else if (session.number == 0) {
            print({session.day, 0}, session.day < chart.LastDay() ? FormatMonthDay(chart.dates[session.day])
                                                                  : FormatMinuteOfDay(session.time.open));
        }
    }
}

// Draws the series of one day.
class DayPainter {
public:
    DayPainter(Canvas& canvas, const IntradayChart& chart, int day)
        : m_canvas(canvas), m_chart(chart), m_day(day), m_points(chart.Shown(day)), m_first(chart.axis.FirstPoint()),
          m_end(std::min(int(m_points.size()), chart.axis.EndPoint()))
    {}

    void Draw()
    {
        if (m_first >= m_end)
            return;
        DrawVolumes();
        if (m_day == m_chart.LastDay()) {
            DrawLongShortBars();
            DrawLowerPane();
            DrawOverlays();
        }
        const IntradayTraits& traits = m_chart.traits;
        if (traits.isFutures)
            Line(KitPen::Unchanged, [this](int i) { return m_chart.openInterest.Y(m_points[i].openInterest); });
        if (traits.hasIopv && m_points.back().iopv >= kMinPrice)
            Line(KitPen::Indicator3, [this](int i) { return m_chart.price.Y(m_points[i].iopv); });
        if (!traits.isIndex || traits.isMarketIndex)
            Line(AveragePen(), [this](int i) { return m_chart.price.Y(m_points[i].average); });
        Line(PricePen(), [this](int i) { return m_chart.price.Y(m_points[i].price); });
    }

private:
    // That edition's blue scheme has lines of other colours.
    static bool HasOwnLineColors() { return g_fulmStyle && g_colorSchemes.current == 4; }
    static KitPen PricePen() { return HasOwnLineColors() ? KitPen::Volume : KitPen::Indicator1; }
    static KitPen AveragePen() { return HasOwnLineColors() ? KitPen::UpBar : KitPen::Indicator2; }

    int X(int point) const { return m_chart.axis.X({m_day, point}); }

    void Line(KitPen pen, const auto& yOf) { Line(g_drawKit.GetPen(pen), m_end, yOf); }
    void Line(const Pen& pen, int end, const auto& yOf)
    {
        if (m_first >= end)
            return;
        // From the edge, so that a single minute shows.
        std::vector<QPoint> line{{m_chart.axis.EdgeX({m_day, m_first}), yOf(m_first)}};
        for (int i = m_first; i < end; ++i)
            line.emplace_back(X(i), yOf(i));
        m_canvas.SelectPen(pen);
        m_canvas.DrawPolyline(line);
    }

    // Sticks from `base`, in the pen for a rise, a fall or neither by the sign of signOf.
    void Sticks(const std::array<KitPen, 3>& pens, int base, const auto& yOf, const auto& signOf)
    {
        std::array<std::vector<QLine>, 3> sticks;
        for (int i = m_first; i < m_end; ++i) {
            const double sign = signOf(i);
            if (const int y = yOf(i); y != base)
                sticks[sign > 0 ? 0 : sign < 0 ? 1 : 2].emplace_back(X(i), y, X(i), base);
        }
        for (size_t i = 0; i < pens.size(); ++i) {
            m_canvas.SelectPen(pens[i]);
            m_canvas.DrawLines(sticks[i]);
        }
    }

    void DrawVolumes()
    {
        using enum KitPen;
        const std::array<KitPen, 3> pens = !g_settings.diffVolColor ? std::array{Volume, Volume, Volume}
                                           : g_connectConfig.diffVolMode
                                               ? std::array{Volume, DownBar, Unchanged}
                                               : std::array{UpVolume, DownVolume, UnchangedVolume};
        Sticks(
            pens, m_chart.panes.volumeBottom, [this](int i) { return m_chart.volume.Y(m_points[i].volume); },
            [this](int i) { return m_points[i].price - (i ? m_points[i - 1].price : m_chart.days[m_day].prevClose); });
    }

    void DrawLongShortBars()
    {
        const IntradayPanes& panes = m_chart.panes;
        const auto settled = std::span(m_chart.ratios).first(std::clamp<int>(m_end - 2, 0, int(m_chart.ratios.size())));
        if (!m_chart.traits.isMarketIndex || m_chart.axis.Days() > 1 ||
            std::ranges::all_of(settled, std::logical_not()))
            return;
        const PaneScale scale{-3 * m_chart.longShortMax, 3 * m_chart.longShortMax, panes.priceTop, panes.priceBottom};
        const auto valueOf = [this](int i) { return m_chart.RatioAt(i); };
        Sticks(
            kSignPens, panes.middle, [&](int i) { return scale.Y(valueOf(i)); }, valueOf);
    }

    void DrawLowerPane()
    {
        constexpr int kLeastForce = 5; // the sums of an empty book
        const PaneScale& force = m_chart.force;
        if (m_chart.lowerPane == LowerPane::VolumeRatio)
            Line(PricePen(), [this](int i) { return m_chart.ratio.Y(m_chart.RatioAt(i)); });
        if (m_chart.lowerPane != LowerPane::Forces || force.high <= kLeastForce)
            return;
        const PaneScale excess{-force.high, force.high, force.top, force.bottom};
        const auto excessOf = [this](int i) { return double(m_points[i].bidSum) - m_points[i].askSum; };
        Sticks(
            kSignPens, excess.Y(0), [&](int i) { return excess.Y(excessOf(i)); }, excessOf);
        Line(PricePen(), [&](int i) { return force.Y(m_points[i].bidSum); });
        Line(AveragePen(), [&](int i) { return force.Y(m_points[i].askSum); });
    }

    void DrawOverlays()
    {
        for (int slot = 0; const OverlaySeries& overlay : m_chart.overlays) {
            const Pen pen{OverlayColor(slot++)};
            if (const double factor = m_chart.OverlayFactor(overlay); factor > 0)
                Line(pen, std::min(m_end, overlay.day.Count()),
                     [&](int i) { return m_chart.price.Y(overlay.day.points[i].price * factor); });
        }
    }

    static constexpr std::array kSignPens{KitPen::UpText, KitPen::DownText, KitPen::DownText};

    Canvas& m_canvas;
    const IntradayChart& m_chart;
    int m_day;
    std::span<const minute_point> m_points;
    int m_first;
    int m_end;
};

// For the left and the right axis.
std::pair<QString, QString> CursorTexts(const IntradayChart& chart, int y)
{
    if (y <= chart.panes.priceBottom) {
        const double price = chart.price.ValueAt(y);
        return {FormatNumber(float(price), price >= 10000 ? 0 : chart.traits.decimals), PercentText(chart, price)};
    }
    if (y > chart.panes.volumeBottom)
        return {LowerText(chart, y), LowerText(chart, y)};
    const bool onInterest = chart.traits.isFutures && y <= chart.openInterest.bottom;
    return {Format("%9.0f", chart.volume.ValueAt(y)),
            Format("%9.0f", (onInterest ? chart.openInterest : chart.volume).ValueAt(y))};
}

} // namespace

QColor OverlayColor(int overlay)
{
    constexpr int kFirstOverlayColor = 9;
    return PaletteColor(kFirstOverlayColor + overlay);
}

void DrawIntradayChart(Canvas& canvas, const IntradayChart& chart, int width)
{
    DrawFrame(canvas, chart, width);
    if (!chart.HasReference())
        return;
    if (chart.size == ChartSize::Big) {
        DrawTimeLabels(canvas, chart);
        DrawAxisLabels(canvas, chart, width, AxisSide::Left);
    }
    DrawAxisLabels(canvas, chart, width, AxisSide::Right);
    for (int day = 0; day <= chart.LastDay(); ++day)
        DayPainter(canvas, chart, day).Draw();
    canvas.SelectPen(KitPen::Axis);
}

void DrawCursorLabels(Canvas& canvas, const IntradayChart& chart, int width, QPoint pointer)
{
    const IntradayPanes& panes = chart.panes;
    const int height = canvas.Font().Height() + 2;
    const auto [left, right] = CursorTexts(chart, pointer.y());
    const int top = pointer.y() - height / 2;
    DrawTextBox(canvas, {0, top, panes.left, height}, left.trimmed());
    DrawTextBox(canvas, {panes.right + 1, top, width - panes.right - 1, height}, right.trimmed());

    const QString time = FormatMinuteOfDay(chart.axis.XToMinute(pointer.x()));
    const int timeWidth = canvas.Font().Width(time) + 6;
    DrawTextBox(canvas, {pointer.x() - timeWidth + 1, panes.bottom + 1, timeWidth, height}, time);
}
