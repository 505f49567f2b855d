#include "terminal/kline/lines/line_tools.h"

#include "platform/format.h"
#include "platform/numbers.h"
#include "terminal/controls/draw/chart_geometry.h"
#include "terminal/core/common/sorting.h"
#include "terminal/kline/lines/regression.h"

namespace {

using Stroke = LineFigure::Stroke;
using enum LineFigure::Stroke;

struct Level {
    double fraction;
    const char* label = nullptr; // the two that pass through the anchors have none, and are solid
};

// clang-format off
constexpr Level kGoldenLevels[] = {
    {0}, {0.236, "23.6%"}, {0.382, "38.2%"}, {0.5, "50%"}, {0.618, "61.8%"}, {0.809, "80.9%"},
    {1}, {1.382, "138.2%"}, {1.618, "161.8%"}, {2, "200%"}, {2.382, "238.2%"}, {2.618, "261.8%"}};
constexpr Level kPercentLevels[] = {{0}, {0.25, "25.0%"}, {0.333, "33.3%"}, {0.5, "50.0%"}, {1}};
constexpr Level kWaveLevels[] = {
    {0}, {0.125, "12.5%"}, {0.25, "25.0%"}, {0.375, "37.5%"}, {0.5, "50.0%"}, {0.625, "62.5%"}, {0.75, "75.0%"},
    {0.875, "87.5%"}, {1}};
// clang-format on
constexpr double kGoldenPriceFactors[] = {0.191, 0.236, 0.382, 0.5, 0.618, 0.809, 1.191, 1.382, 1.5, 1.618, 1.809, 2};
constexpr double kGoldenTargetFactors[] = {0.191, 0.382, 0.5, 0.618, 0.809, 1};
constexpr int kGannRatios[] = {2, 3, 4, 8};

// A level this near the plot's edge goes without its label.
constexpr int kLabelMargin = 20;
// Beyond any screen, yet safe to compute with.
constexpr double kFarAway = 1e6;

double Slope(QPoint from, QPoint to)
{
    return double(to.y() - from.y()) / (to.x() - from.x());
}

// An arc is a parabola through the first anchor with its vertex at the second.
bool ArcOpensSideways(QPoint through, QPoint vertex)
{
    return Slope(through, vertex) <= 0;
}

class FigureBuilder {
public:
    FigureBuilder(const drawn_line& line, const LinePlane& plane, bool beingDrawn)
        : m_line(line), m_plane(plane), m_window(plane.Window()), m_plot(plane.Plot()),
          m_beingDrawn(beingDrawn), m_figure{plane.Plot()}
    {}

    LineFigure Build() &&;

private:
    // The tools that stand on two anchors at least.
    void AddTwoPointTool(QPoint p0, QPoint p1);
    void AddAnchorHandles(QPoint p0, QPoint p1);

    void AddLevels(std::span<const Level> levels);
    void AddGoldenPrices();
    void AddGoldenTargets(QPoint p1);
    void AddRegression(int bar0, int bar1);
    void AddCycle(int bar0, int bar1);
    void AddFibonacci();
    void AddSpeedFan(QPoint p0, QPoint p1);
    void AddGannFan(QPoint p0, QPoint p1);
    void AddRectangle(QPoint p0, QPoint p1);
    void AddArc(QPoint through, QPoint vertex);
    void AddChannel(QPoint p0, QPoint p1);
    void AddNote();
    void AddMark();

    void AddSegment(QPoint from, QPoint to, Stroke stroke = Solid, LineFigure::Reach reach = {});
    void AddVertical(int x, Stroke stroke = Solid, LineFigure::Reach reach = {})
    {
        AddSegment({x, m_plot.top()}, {x, m_plot.bottom()}, stroke, reach);
    }
    void AddHorizontal(int y, Stroke stroke) { AddSegment({m_plot.left(), y}, {m_plot.right(), y}, stroke); }
    // Through the point, between two x.
    void AddSloped(QPoint through, double slope, int left, int right, Stroke stroke = Solid);
    // Through the point across the shown bars, parallel to the first two anchors.
    void AddParallel(QPoint through, QPoint p0, QPoint p1);
    void AddPriceLevel(double price, const QString& name, Stroke stroke);
    void AddLevelLabel(int y, const QString& text);
    void AddHandle(QPoint centre, int anchor, const QRect& zone, bool hitsAlone = false);
    // Where a press counts: around a point, in a column of the plot, or in a row of it.
    static QRect Around(QPoint centre, int dx, int dy)
    {
        return {centre - QPoint(dx, dy), QSize(2 * dx + 1, 2 * dy + 1)};
    }
    QRect Column(int x, int dx) const { return {x - dx, m_plot.top(), 2 * dx + 1, m_plot.height()}; }
    QRect Row(int y, int dy) const { return {m_plot.left(), y - dy, m_plot.width(), 2 * dy + 1}; }

    std::optional<QPoint> Anchor(int anchor) const { return m_plane.GetDrawnPointXY(m_line, anchor); }
    static const CellFont& LabelFont() { return g_drawKit.GetFont(KitFont::Chart); }

    const drawn_line& m_line;
    const LinePlane& m_plane;
    const BarWindow& m_window;
    const QRect& m_plot;
    bool m_beingDrawn;
    LineFigure m_figure;
};

LineFigure FigureBuilder::Build() &&
{
    switch (m_line.tool) {
    case DT_GOLDEN_SECTION: AddLevels(kGoldenLevels); break;
    case DT_PERCENT: AddLevels(kPercentLevels); break;
    case DT_WAVE: AddLevels(kWaveLevels); break;
    case DT_GOLDEN_PRICE: AddGoldenPrices(); break;
    case DT_FIBONACCI: AddFibonacci(); break;
    case DT_TEXT: AddNote(); break;
    case DT_UP_MARK:
    case DT_DOWN_MARK: AddMark(); break;
    default:
        if (const auto p0 = Anchor(0), p1 = Anchor(1); p0 && p1)
            AddTwoPointTool(*p0, *p1);
    }
    return std::move(m_figure);
}

void FigureBuilder::AddTwoPointTool(QPoint p0, QPoint p1)
{
    const int bar0 = *m_plane.AnchorBar(m_line, 0), bar1 = *m_plane.AnchorBar(m_line, 1);
    switch (m_line.tool) {
    case DT_REG_BAND:
    case DT_REG_BAND_EXT:
    case DT_REG_LINE: return AddRegression(bar0, bar1);
    case DT_CYCLE: return AddCycle(bar0, bar1);
    case DT_SEGMENT: AddSegment(p0, p1, Solid, {.beyond = 0}); break;
    case DT_LINE: AddParallel(p0, p0, p1); break;
    case DT_PARALLEL:
        AddParallel(p0, p0, p1);
        if (const std::optional<QPoint> p2 = Anchor(2))
            AddParallel(*p2, p0, p1);
        break;
    case DT_CHANNEL: AddChannel(p0, p1); break;
    case DT_SPEED_RESIST: AddSpeedFan(p0, p1); break;
    case DT_GANN: AddGannFan(p0, p1); break;
    case DT_RECT: AddRectangle(p0, p1); break;
    case DT_ARC: AddArc(p0, p1); break;
    case DT_GOLDEN_TARGET:
        AddSegment(p0, p1);
        AddGoldenTargets(p1);
        break;
    default: return;
    }
    AddAnchorHandles(p0, p1);
}

void FigureBuilder::AddAnchorHandles(QPoint p0, QPoint p1)
{
    switch (m_line.tool) {
    case DT_RECT:
        AddHandle(p0, 0, Around(p0, 10, 10));
        AddHandle(p1, 1, Around(p1, 10, 10));
        return;
    case DT_ARC:
        AddHandle(p0, 0, Column(p0.x(), 5));
        AddHandle(p1, 1, Column(p1.x(), 5));
        return;
    case DT_SPEED_RESIST:
    case DT_GANN:
        if (p0.x() < p1.x()) {
            AddHandle(p0, 0, Around(p0, 5, 5), true);
            AddHandle(p1, 1, Around(p1, 5, 5), true);
        }
        return;
    default: {
        const int reach = m_line.tool == DT_GOLDEN_TARGET ? 5 : 4;
        for (int anchor = 0; anchor < AnchorCount(m_line.tool); ++anchor) {
            if (const std::optional<QPoint> point = Anchor(anchor))
                AddHandle(*point, anchor, Around(*point, reach, reach));
        }
    }
    }
}

void FigureBuilder::AddLevels(std::span<const Level> levels)
{
    const int y0 = m_plane.Y(m_line.price0), y1 = m_plane.Y(m_line.shape.price1);
    for (const auto& [fraction, label] : levels) {
        const int y = int(std::floor(y0 + (y1 - y0) * fraction + 0.5));
        AddHorizontal(y, label ? Dotted : Solid);
        if (label && y < m_plot.bottom() - kLabelMargin)
            AddLevelLabel(y, label);
    }
    const int middle = m_plot.center().x();
    AddHandle({middle, y0}, 0, Around({middle, y0}, 10, 5));
    AddHandle({middle, y1}, 1, Around({middle, y1}, 10, 5));
}

void FigureBuilder::AddGoldenPrices()
{
    const double base = m_line.shape.price1;
    AddPriceLevel(base, "BASE", Solid);
    for (const double factor : kGoldenPriceFactors)
        AddPriceLevel(base * factor, Format("%.1f%%", factor * 100), Dotted);
}

void FigureBuilder::AddGoldenTargets(QPoint p1)
{
    const std::optional<QPoint> p2 = Anchor(2);
    if (!p2)
        return;
    const double base = m_line.shape.price2, swing = m_line.shape.price1 - m_line.price0;
    // Its three anchors' prices count across the whole pane.
    for (const QPoint anchor : {*Anchor(0), p1, *p2})
        m_figure.areas.push_back(Row(anchor.y(), 5));
    AddSegment(p1, *p2);
    AddPriceLevel(base, "BASE", Solid);
    for (const double factor : kGoldenTargetFactors)
        AddPriceLevel(base + swing * factor, Format("%.1f%%", factor * 100), Dotted);
}

void FigureBuilder::AddRegression(int bar0, int bar1)
{
    if (m_beingDrawn) {
        AddVertical(m_window.X(bar0));
        AddVertical(m_window.X(bar1));
    }
    const std::optional<Regression> fit =
        m_plane.PriceBars() ? FitRegression(*m_plane.PriceBars(), bar0, bar1) : std::nullopt;
    if (!fit)
        return;
    const auto at = [&](double intercept, int bar) {
        return QPoint(m_window.X(bar), m_plane.Y(fit->PriceAt(intercept, bar)));
    };
    for (const double intercept : {fit->middle, fit->upper, fit->lower}) {
        AddSegment(at(intercept, fit->first), at(intercept, fit->last));
        if (m_line.tool == DT_REG_LINE)
            break;
        if (m_line.tool == DT_REG_BAND_EXT && fit->last < m_window.Last())
            AddSegment(at(intercept, fit->last), at(intercept, m_window.Last()), DottedGuide);
    }
    AddHandle(at(fit->middle, bar0), 0, Column(m_window.X(bar0), 4));
    AddHandle(at(fit->middle, bar1), 1, Column(m_window.X(bar1), 4));
}

// Painted from the earlier anchor on; a press counts from the first anchor on, and on one bar only there.
void FigureBuilder::AddCycle(int bar0, int bar1)
{
    constexpr LineFigure::Reach kReach{.across = 3};
    const int x0 = m_window.X(bar0), start = std::min(bar0, bar1), spacing = std::abs(bar1 - bar0);
    if (spacing == 0) {
        m_figure.areas.push_back(Column(x0, kReach.across));
        return;
    }
    const int skipped = std::max(0, (m_window.First() - start + spacing - 1) / spacing);
    for (int bar = start + skipped * spacing; bar <= m_window.Last(); bar += spacing)
        AddVertical(m_window.X(bar), bar < bar0 ? SolidGuide : Solid, kReach);
    m_figure.labels.push_back({{m_window.X(start) + 2, m_plot.top()}, Format("间距:%d", spacing)});
    const int middle = m_plot.center().y();
    AddHandle({x0, middle}, 0, Around({x0, middle}, kReach.across, 15));
    AddHandle({m_window.X(bar1), middle}, 1, Around({m_window.X(bar1), middle}, kReach.across, 15));
}

void FigureBuilder::AddFibonacci()
{
    const std::optional<int> start = m_plane.AnchorBar(m_line, 1);
    if (!start)
        return;
    for (const int bar : m_window.Shown()) {
        if (bar == *start || (bar > *start && IsFibonacciNumber(bar - *start)))
            AddVertical(m_window.X(bar));
    }
}

void FigureBuilder::AddSpeedFan(QPoint p0, QPoint p1)
{
    if (p0.x() >= p1.x())
        return;
    for (const int thirds : {1, 2, 3})
        AddSloped(p0, Slope(p0, p1) * thirds / 3, p0.x(), m_plot.right(), thirds == 3 ? Solid : Dotted);
}

void FigureBuilder::AddGannFan(QPoint p0, QPoint p1)
{
    if (p0.x() >= p1.x())
        return;
    const QPoint span = p1 - p0;
    const bool rises = span.y() < 0;
    const QSize letter = LabelFont().Extent(u"O");
    const auto label = [&](int x, int y, const QString& text) {
        m_figure.labels.push_back({{x, rises ? y : y - letter.height() - 2}, text});
    };
    AddSloped(p0, Slope(p0, p1), p0.x(), m_plot.right());
    AddSloped(p0, 0, p0.x(), m_plot.right());
    AddSegment(p0, {p0.x(), rises ? m_plot.top() : m_plot.bottom()});
    for (const int ratio : kGannRatios) {
        AddSloped(p0, Slope(p0, p1) * ratio, p0.x(), m_plot.right(), Dotted);
        AddSloped(p0, Slope(p0, p1) / ratio, p0.x(), m_plot.right(), Dotted);
        label(p0.x() + span.x() / ratio, p1.y(), Format("1:%d", ratio));
        label(p1.x(), p0.y() + span.y() / ratio, Format("%d:1", ratio));
    }
    label(p0.x() - letter.width() - 2, p0.y(), "O");
    label(p1.x(), p0.y(), "X");
    label(p0.x() - letter.width() - 2, p1.y(), "Y");
}

// Its upright sides are easier to take hold of than the others.
void FigureBuilder::AddRectangle(QPoint p0, QPoint p1)
{
    const QPoint corners[] = {p0, {p1.x(), p0.y()}, p1, {p0.x(), p1.y()}, p0};
    for (size_t i = 1; i < std::size(corners); ++i) {
        const bool upright = corners[i - 1].x() == corners[i].x();
        AddSegment(corners[i - 1], corners[i], Solid,
                   upright ? LineFigure::Reach{.across = 10, .beyond = 5} : LineFigure::Reach{.beyond = 0});
    }
}

void FigureBuilder::AddArc(QPoint through, QPoint vertex)
{
    constexpr int kStepsPerBranch = 32;
    constexpr int kCrossRadius = 6;
    if (m_beingDrawn) {
        AddSegment(through - QPoint(kCrossRadius, 0), through + QPoint(kCrossRadius, 0));
        AddSegment(through - QPoint(0, kCrossRadius), through + QPoint(0, kCrossRadius));
    }
    const QPoint span = through - vertex;
    if (span.x() == 0 || span.y() == 0)
        return;
    const auto at = [&, sideways = ArcOpensSideways(through, vertex)](int step) {
        const double t = double(step) / kStepsPerBranch;
        return vertex + QPointF(span.x() * (sideways ? t * t : t), span.y() * (sideways ? t : t * t)).toPoint();
    };
    for (int step = -kStepsPerBranch; step < kStepsPerBranch; ++step)
        AddSegment(at(step), at(step + 1));
}

void FigureBuilder::AddChannel(QPoint p0, QPoint p1)
{
    AddSegment(p0, p1);
    const std::optional<QPoint> p2 = Anchor(2);
    if (!p2 || p0.y() == p1.y())
        return;
    const double xOnLine = p0.x() + double(p1.x() - p0.x()) * (p2->y() - p0.y()) / (p1.y() - p0.y());
    const QPoint shift(qRound(std::min(std::abs(p2->x() - xOnLine), kFarAway)), 0);
    AddSegment(p0 - shift, p1 - shift, SolidGuide);
    AddSegment(p0 + shift, p1 + shift, SolidGuide);
}

void FigureBuilder::AddNote()
{
    constexpr int kLargestSize = 50, kHeightOverSize = 6, kUsualHeight = 14;
    const std::optional<QPoint> point = Anchor(0);
    const drawn_note& note = m_line.note;
    if (!point || !m_plot.contains(*point) || note.text.IsEmpty())
        return;
    const bool sized = note.fontSize >= 1 && note.fontSize <= kLargestSize;
    const CellFont& font = g_drawKit.GetFont("Arial", sized ? note.fontSize + kHeightOverSize : kUsualHeight);
    const QStringList rows = note.text.Text().remove('\r').split('\n');
    QSize size(0, font.Height() * int(rows.size()));
    for (const QString& row : rows)
        size.setWidth(std::max(size.width(), font.Width(row)));
    m_figure.note = {{*point - QPoint(1, 1), size},
                     rows,
                     &font,
                     note.colorSet ? FromColorRef(note.color) : SchemeColor(ColorSlot::ChartText)};
    m_figure.areas.push_back(QRect(*point - QPoint(4, 4), size + QSize(8, 8)));
}

// An arrow with its tip at the anchor.
void FigureBuilder::AddMark()
{
    const std::optional<QPoint> tip = Anchor(0);
    if (!tip || !m_plot.contains(*tip))
        return;
    const bool up = m_line.tool == DT_UP_MARK;
    const QPolygon arrow({{0, 0}, {7, 9}, {3, 9}, {3, 18}, {-3, 18}, {-3, 9}, {-7, 9}});
    m_figure.mark = {QTransform::fromScale(1, up ? 1 : -1).map(arrow).translated(*tip),
                     SchemeColor(up ? ColorSlot::Up : ColorSlot::DownText)};
    m_figure.areas.push_back(Around(*tip, 10, 10));
}

void FigureBuilder::AddSegment(QPoint from, QPoint to, Stroke stroke, LineFigure::Reach reach)
{
    if (const std::optional<QLine> visible = ClipLine({from, to}, m_plot))
        m_figure.segments.push_back({*visible, stroke, reach});
}

void FigureBuilder::AddSloped(QPoint through, double slope, int left, int right, Stroke stroke)
{
    const double reach = slope == 0 ? INFINITY : kFarAway / std::abs(slope);
    const auto at = [&](int x) {
        const double run = std::clamp<double>(x - through.x(), -reach, reach);
        return through + QPointF(run, run * slope).toPoint();
    };
    if (left <= right)
        AddSegment(at(left), at(right), stroke);
}

void FigureBuilder::AddParallel(QPoint through, QPoint p0, QPoint p1)
{
    if (p0.x() == p1.x())
        AddVertical(through.x());
    else
        AddSloped(through, Slope(p0, p1), m_window.X(m_window.First()), m_window.X(m_window.Last()));
}

void FigureBuilder::AddPriceLevel(double price, const QString& name, Stroke stroke)
{
    const int y = m_plane.Y(price);
    AddHorizontal(y, stroke);
    if (y > m_plot.top() + kLabelMargin && y < m_plot.bottom())
        AddLevelLabel(y, Format("%s:%.3f", name, price));
}

// Left out where it would be cut off, or run into another.
void FigureBuilder::AddLevelLabel(int y, const QString& text)
{
    const int height = LabelFont().Height(), top = y - height;
    const auto isInTheWay = [&](const LineFigure::Label& other) {
        return std::abs(other.topLeft.y() - top) < height * 3 / 4;
    };
    if (top >= m_plot.top() && std::ranges::none_of(m_figure.labels, isInTheWay))
        m_figure.labels.push_back({{m_plot.left() + 2, top}, text});
}

void FigureBuilder::AddHandle(QPoint centre, int anchor, const QRect& zone, bool hitsAlone)
{
    if (m_plot.contains(centre))
        m_figure.handles.push_back({centre, anchor, zone, hitsAlone});
}

void StoreRegression(drawn_line& line, const Regression& fit)
{
    line.price0 = float(fit.PriceAt(fit.middle, fit.first));
    line.shape.price1 = float(fit.PriceAt(fit.middle, fit.last));
    line.shape.upperStart = float(fit.PriceAt(fit.upper, fit.first));
    line.shape.upperEnd = float(fit.PriceAt(fit.upper, fit.last));
    line.shape.lowerStart = float(fit.PriceAt(fit.lower, fit.first));
    line.shape.lowerEnd = float(fit.PriceAt(fit.lower, fit.last));
}

void StoreArc(drawn_shape& shape, QPoint through, QPoint vertex)
{
    constexpr int kUpOrDown = 100, kSideways = -100;
    const QPointF span = through - vertex;
    if (span.x() == 0 || span.y() == 0)
        return;
    const bool sideways = ArcOpensSideways(through, vertex);
    shape.arcOrientation = sideways ? kSideways : kUpOrDown;
    shape.arcFactor = float(sideways ? span.x() / (span.y() * span.y()) : span.y() / (span.x() * span.x()));
    shape.arcVertex = float(sideways ? vertex.x() : vertex.y());
}

void StoreParallelEnds(drawn_shape& shape, QPoint through, QPoint direction, const QRect& plot)
{
    if (direction.y() == 0)
        return;
    const auto xAt = [&](int y) {
        return Saturate<int>(through.x() + double(direction.x()) * (y - through.y()) / direction.y());
    };
    shape.parallelTopY = plot.top();
    shape.parallelTopX = xAt(plot.top());
    shape.parallelBottomY = BottomOf(plot);
    shape.parallelBottomX = xAt(BottomOf(plot));
}

} // namespace

LineFigure BuildFigure(const drawn_line& line, const LinePlane& plane, bool beingDrawn)
{
    return FigureBuilder(line, plane, beingDrawn).Build();
}

bool IsOnePointTool(DrawTool tool)
{
    return tool == DT_TEXT || tool == DT_UP_MARK || tool == DT_DOWN_MARK || tool == DT_FIBONACCI ||
           tool == DT_GOLDEN_PRICE;
}

void StoreDerivedFields(drawn_line& line, const LinePlane& plane)
{
    if (line.tool == DT_TEXT) {
        if (const std::optional<LineFigure::Note> note = BuildFigure(line, plane).note) {
            line.note.paintedWidth = note->box.width();
            line.note.paintedHeight = note->box.height();
        }
        return;
    }
    const std::optional<int> bar0 = plane.AnchorBar(line, 0), bar1 = plane.AnchorBar(line, 1);
    if (!bar0 || !bar1)
        return;
    const QPoint p0 = *plane.GetDrawnPointXY(line, 0), p1 = *plane.GetDrawnPointXY(line, 1);
    line.slope = bar0 == bar1 ? drawn_line::kVerticalSlope : (line.shape.price1 - line.price0) / float(*bar1 - *bar0);
    if (line.tool == DT_CYCLE) {
        line.shape.cycleBars = std::abs(*bar1 - *bar0);
    } else if (line.tool == DT_ARC) {
        StoreArc(line.shape, p0, p1);
    } else if (line.tool == DT_PARALLEL) {
        if (const std::optional<QPoint> p2 = plane.GetDrawnPointXY(line, 2))
            StoreParallelEnds(line.shape, *p2, p1 - p0, plane.Plot());
    } else if (IsRegressionTool(line.tool) && plane.PriceBars()) {
        if (const std::optional<Regression> fit = FitRegression(*plane.PriceBars(), *bar0, *bar1))
            StoreRegression(line, *fit);
    }
}
