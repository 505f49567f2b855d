#include "chart_fixture.h"
#include "platform/bytes.h"
#include "platform/format.h"
#include "support/prompt_script.h"
#include "support/ui.h"
#include "terminal/kline/lines/line_editor.h"
#include "terminal/kline/lines/line_tools.h"
#include "terminal/kline/lines/regression.h"
#include "terminal/kline/paint/chart_painter.h"

#include <QPlainTextEdit>

namespace {

class DrawnLines : public ChartTest {
protected:
    DrawnLines()
    {
        g_drawnLines.clear();
        Load(WavyBars(200));
    }

    // In the main pane, on the bar that stands in that slot.
    QPoint At(int slot, int y) const { return {chart.window.X(chart.window.First() + slot), y}; }

    void Drag(QPoint from, QPoint to)
    {
        lines.Press(from);
        lines.Move(to);
        lines.Release(to);
    }

    void Draw(DrawTool tool, QPoint from, QPoint to, QPoint third = {})
    {
        lines.DrawToolCommand(tool);
        Drag(from, to);
        if (AnchorCount(tool) == 3)
            Drag(third, third);
    }

    QPoint Anchor(int anchor) const { return LinePlane(chart, 0).GetDrawnPointXY(g_drawnLines.at(0), anchor).value(); }

    void Paint(const QString& name) const
    {
        struct Picture : QWidget {
            std::function<void(Canvas&)> draw;
            void paintEvent(QPaintEvent*) override
            {
                Canvas canvas(this);
                canvas.FillBar(rect(), KitFill::Background);
                draw(canvas);
            }
        } picture;
        picture.draw = [this](Canvas& canvas) {
            PaintChart(canvas, chart);
            lines.PaintDrawnLines(canvas);
        };
        picture.resize(chart.frame.size);
        Screenshot(picture, name);
    }

    LineEditor lines{chart, nullptr};
};

TEST_F(DrawnLines, EachToolIsHitOnItsFigureAndNotBesideIt)
{
    const QPoint p0 = At(20, 260), p1 = At(40, 160), p2 = At(50, 220);
    const LinePlane plane(chart, 0);
    const int first = chart.window.First();
    const Regression fit = *FitRegression(chart.series.Bars(), first + 20, first + 40);
    const auto fitted = [&](double intercept, int slot) {
        return At(slot, plane.Y(fit.PriceAt(intercept, first + slot)));
    };
    const int goldenY = plane.Y(chart.PaneMap(0).YToValue(160) * 0.809);
    const struct {
        DrawTool tool;
        QPoint on, off;
    } cases[] = {
        {DT_SEGMENT, At(30, 210), At(50, 110)},
        {DT_LINE, At(50, 110), At(50, 130)},
        {DT_GOLDEN_SECTION, At(5, 98 + 24), At(5, 140)},
        {DT_PERCENT, At(90, 210), At(90, 185)},
        {DT_WAVE, At(90, 185), At(90, 140)},
        {DT_REG_BAND, fitted(fit.upper, 30), fitted(fit.upper, 46)},
        {DT_REG_BAND_EXT, fitted(fit.lower, 30), fitted(fit.middle, 44)},
        {DT_REG_LINE, fitted(fit.middle, 30), fitted(fit.upper, 30)},
        {DT_CYCLE, At(80, 100), At(0, 100)},
        {DT_FIBONACCI, At(61, 100), At(60, 100)},
        {DT_SPEED_RESIST, At(80, 160), At(10, 310)},
        {DT_GANN, At(60, 160), At(20, 300)},
        {DT_RECT, At(40, 210), At(30, 210)},
        {DT_ARC, At(35, 110), At(30, 160)},
        {DT_UP_MARK, p0 + QPoint(0, 9), p0 + QPoint(0, 12)},
        {DT_DOWN_MARK, p0 - QPoint(0, 9), p0 - QPoint(0, 12)},
        {DT_CHANNEL, At(30, 210), At(52, 210)},
        {DT_PARALLEL, At(70, 120), At(70, 160)},
        {DT_GOLDEN_PRICE, At(5, goldenY), At(5, 175)},
        {DT_GOLDEN_TARGET, At(90, 120), At(90, 250)},
    };
    for (const auto& [tool, on, off] : cases) {
        SCOPED_TRACE(DrawToolName(tool).toStdString());
        g_drawnLines.clear();
        Draw(tool, p0, p1, p2);
        ASSERT_EQ(g_drawnLines.size(), 1u);
        EXPECT_EQ(lines.GetDrawTool(), DT_NONE);
        EXPECT_FALSE(lines.Select(off));
        EXPECT_TRUE(lines.Select(on));
        Paint(QString("tool_%1").arg(int(tool)));
    }
}

// What a press takes hold of, by the tool's own reach: an anchor, the whole line, or nothing.
TEST_F(DrawnLines, EachToolHasItsOwnReachAndHandles)
{
    enum Grip { None, Whole, Handle };
    const int middleX = chart.panes[0].rects.plot.center().x(), middleY = chart.panes[0].rects.plot.center().y();
    const QPoint p0 = At(40, 260), p1 = At(20, 160);
    const struct {
        DrawTool tool;
        QPoint from, to, press;
        Grip grip;
    } cases[] = {
        {DT_SEGMENT, p0, p1, p0 + QPoint(-4, -4), Handle},
        {DT_SEGMENT, At(20, 200), At(40, 200), At(40, 200) + QPoint(2, 0), None}, // not beyond its end
        {DT_RECT, p0, p1, QPoint(p0.x() + 9, 210), Whole},                        // an upright side
        {DT_RECT, p0, p1, QPoint(At(30, 0).x(), 260 + 6), None},                  // the bottom
        {DT_RECT, p0, p1, p0 + QPoint(-9, -9), Handle},
        {DT_CYCLE, p0, p1, QPoint(p0.x() + 3, 100), Whole},
        {DT_CYCLE, p0, p1, QPoint(p0.x() + 4, 100), None},
        {DT_CYCLE, p0, p1, QPoint(p1.x(), 100), None}, // it steps on from its first anchor
        {DT_CYCLE, p0, p1, QPoint(At(60, 0).x(), 100), Whole},
        {DT_CYCLE, p0, p1, QPoint(p0.x(), middleY + 15), Handle},
        {DT_CYCLE, p0, At(40, 100), QPoint(p0.x() + 2, 100), Whole}, // on one bar
        {DT_GOLDEN_SECTION, p0, p1, QPoint(middleX + 10, 260), Handle},
        {DT_GOLDEN_SECTION, p0, p1, QPoint(middleX + 12, 260), Whole},
        {DT_GOLDEN_PRICE, p0, p1, QPoint(middleX, 160), Whole},
        {DT_UP_MARK, p0, p0, p0 + QPoint(10, 10), Whole},
    };
    for (const auto& [tool, from, to, press, grip] : cases) {
        SCOPED_TRACE(DrawToolName(tool).toStdString() + " at " + std::to_string(press.x()) + "," +
                     std::to_string(press.y()));
        g_drawnLines.clear();
        Draw(tool, from, to);
        ASSERT_EQ(g_drawnLines.size(), 1u);
        const std::optional<Qt::CursorShape> cursor = lines.CursorAt(press);
        EXPECT_EQ(!cursor ? None : *cursor == Qt::SizeAllCursor ? Whole : Handle, grip);
    }
}

// The golden levels name their prices with three decimals, whatever the decimals of the security (a share here).
TEST_F(DrawnLines, GoldenLevelsNameTheirPricesWithThreeDecimals)
{
    for (const DrawTool tool : {DT_GOLDEN_PRICE, DT_GOLDEN_TARGET}) {
        SCOPED_TRACE(DrawToolName(tool).toStdString());
        g_drawnLines.clear();
        Draw(tool, At(20, 260), At(40, 160), At(50, 220));
        ASSERT_EQ(g_drawnLines.size(), 1u);
        const drawn_line& line = g_drawnLines[0];
        const LineFigure figure = BuildFigure(line, LinePlane(chart, 0));
        ASSERT_GE(figure.labels.size(), 2u);
        QStringList texts;
        for (const LineFigure::Label& label : figure.labels)
            texts << label.text;
        const double base = tool == DT_GOLDEN_PRICE ? line.shape.price1 : line.shape.price2;
        EXPECT_TRUE(texts.contains(Format("BASE:%.3f", base))) << texts.join(' ').toStdString();
        for (const QString& text : texts)
            EXPECT_THAT(text.toStdString(), testing::MatchesRegex(R"((BASE|[0-9]+\.[0-9]%):[0-9]+\.[0-9]{3})"));
    }
}

// Only a straight or parallel line is stored while it moves: the others at the release.
TEST_F(DrawnLines, AMovingLineIsStoredAsItsToolSays)
{
    for (const DrawTool tool : {DT_SEGMENT, DT_LINE}) {
        g_drawnLines.clear();
        Draw(tool, At(20, 260), At(40, 160));
        const drawn_line drawn = g_drawnLines[0];
        lines.Press(At(30, 210));
        lines.Move(At(35, 190));
        EXPECT_EQ(BytesOf(g_drawnLines[0]) == BytesOf(drawn), tool == DT_SEGMENT) << DrawToolName(tool).toStdString();
        Paint("moving");
        lines.Release(At(35, 190));
        EXPECT_EQ(Anchor(0), At(25, 240));
    }
}

TEST_F(DrawnLines, LevelUprightAndPointlikeFiguresPaintOnAnyBars)
{
    for (int tool = DT_SEGMENT; tool <= DT_GOLDEN_TARGET; ++tool) {
        if (tool == DT_TEXT || tool == DT_DELETE)
            continue;
        for (const QPoint to : {At(40, 200), At(20, 100), At(20, 200) + QPoint(4, 0), At(10, 100), At(21, 0)})
            Draw(DrawTool(tool), At(20, 200), to, At(30, 150));
    }
    EXPECT_EQ(std::ranges::count(g_drawnLines, DT_GANN, [](const drawn_line& line) { return line.tool; }), 2);
    // As a damaged file might have it.
    g_drawnLines[0].price0 = NAN;
    g_drawnLines[1].shape.price1 = 1e30f;
    for (const BarList& bars : {WavyBars(200), WavyBars(1), WeekdayBars(20230101, kTestDate), BarList()}) {
        Load(bars);
        Paint("tools_degenerate");
        lines.Select({300, 200});
    }
}

TEST_F(DrawnLines, ALineMovesAsAWholeOrByOneAnchor)
{
    Draw(DT_LINE, At(20, 260), At(40, 160));
    Drag(At(30, 210), At(35, 190));
    EXPECT_EQ(Anchor(0), At(25, 240));
    EXPECT_EQ(Anchor(1), At(45, 140));
    Drag(At(45, 140), At(25, 100));
    EXPECT_EQ(Anchor(0), At(25, 240));
    EXPECT_EQ(Anchor(1), At(25, 100));
    EXPECT_EQ(+g_drawnLines[0].slope, drawn_line::kVerticalSlope);

    // It keeps its shape at the end of the bars.
    Drag(At(25, 100), At(45, 140));
    Drag(At(35, 190), At(99, 190));
    EXPECT_EQ(Anchor(1).x(), chart.window.X(199));
    EXPECT_EQ(Anchor(0).x(), chart.window.X(179));
}

TEST_F(DrawnLines, ALineBelongsToItsSecurityPeriodAndPane)
{
    const int y = chart.panes[2].rects.plot.center().y();
    Draw(DT_SEGMENT, At(20, y), At(40, y));
    EXPECT_EQ(g_drawnLines.at(0).paneName.Text(), "MACD");
    Answer("一般指标线上不允许画线性回归等画线!");
    Draw(DT_REG_LINE, At(20, y), At(40, y));

    Load(WavyBars(200), KLINE_PERIOD::Week);
    EXPECT_FALSE(lines.Select(At(30, y)));
    Load(WavyBars(200), KLINE_PERIOD::Day, kShBank);
    EXPECT_FALSE(lines.Select(At(30, y)));
    Load(WavyBars(200));
    EXPECT_TRUE(lines.Select(At(30, y)));
    chart.panes.SetPaneIndicator(2, KeyOf("KDJ"));
    chart.Refresh();
    EXPECT_FALSE(lines.HasSelection());
}

TEST_F(DrawnLines, DeletingTakesTheSelectedLineOrAsksForAllOfTheSecurity)
{
    for (const int y : {100, 150, 200})
        Draw(DT_SEGMENT, At(20, y), At(40, y));
    g_drawnLines[2].code = "600000";
    ASSERT_TRUE(lines.Select(At(30, 100)));
    lines.DrawToolCommand(DT_DELETE);
    ASSERT_EQ(g_drawnLines.size(), 2u);

    // Another chart has deleted the selected line meanwhile.
    ASSERT_TRUE(lines.Select(At(30, 150)));
    g_drawnLines[0].period = uint16_t(KLINE_PERIOD::Week);
    Answer("您要删除所有的画线吗 ?", Button::No);
    lines.DrawToolCommand(DT_DELETE);
    EXPECT_EQ(g_drawnLines.size(), 2u);
    Answer("您要删除所有的画线吗 ?", Button::Yes);
    lines.DrawToolCommand(DT_DELETE);
    ASSERT_EQ(g_drawnLines.size(), 1u);
    EXPECT_EQ(g_drawnLines[0].code.Text(), "600000");

    g_drawnLines.resize(kMaxDrawnLines);
    Answer("不能再画新的线了!");
    Draw(DT_SEGMENT, At(20, 100), At(40, 100));
    EXPECT_EQ(std::ssize(g_drawnLines), kMaxDrawnLines);
}

TEST_F(DrawnLines, ANoteTakesItsTextFromTheDialog)
{
    for (const QString text : {"", "放量突破\n注意回踩"}) {
        const WhenShown dialog("文字", [&](QWidget& window) {
            window.findChild<QPlainTextEdit*>()->setPlainText(text);
            ClickButton(text.isEmpty() ? "取消" : "确定", &window);
        });
        Draw(DT_TEXT, At(20, 100), At(20, 100));
    }
    ASSERT_EQ(g_drawnLines.size(), 1u);
    Drag(At(22, 120), At(32, 140));
    EXPECT_EQ(Anchor(0), At(30, 120));
    EXPECT_TRUE(g_drawnLines[0].note.text.Text().endsWith("注意回踩"));
    Paint("tool_4118");
}

TEST(Regression, TheLastBarWidensTheChannelOnlyAsTheExtreme)
{
    // The closes fall by 1 a bar. The last high lies 2.5 above its close, but is not the highest.
    const BarList bars = {{1, 0, 11, 9.5, 10}, {2, 0, 9.5, 7, 9}, {3, 0, 10.5, 7.5, 8}};
    const Regression fit = *FitRegression(bars, 2, 0);
    EXPECT_THAT((std::array{fit.slope, fit.middle, fit.upper, fit.lower}), testing::ElementsAre(-1, 10, 11, 8));
    EXPECT_FALSE(FitRegression(bars, 1, 1));
}

} // namespace
