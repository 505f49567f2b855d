#include "chart_fixture.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/kline/chart/text_export.h"
#include "terminal/kline/geometry/date_labels.h"
#include "terminal/kline/mouse/chart_mouse.h"
#include "terminal/kline/mouse/hit_test.h"
#include "terminal/kline/paint/axis_painter.h"
#include "terminal/kline/paint/chart_painter.h"
#include "terminal/kline/paint/pane_titles.h"
#include "terminal/kline/paint/price_painter.h"

namespace {

QImage Paint(const KLineChart& chart)
{
    QImage image(chart.frame.size, QImage::Format_RGB32);
    image.fill(SchemeColor(ColorSlot::Background));
    Canvas canvas(&image);
    PaintChart(canvas, chart);
    PaintCursorLayer(canvas, chart);
    return image;
}

QString TextsOf(const auto& labels)
{
    QStringList texts;
    for (const auto& label : labels)
        texts << label.text;
    return texts.join(' ').simplified();
}

TEST(BarWindow, KeepsThreeSpareSlotsAtTheNewestBarAndFollowsIt)
{
    BarWindow window;
    window.SetWidth(1000);
    window.SetHeld(500);
    window.SetWantedSlots(100);
    EXPECT_EQ(std::pair(window.First(), window.Count()), std::pair(403, 97));
    window.SetHeld(501);
    EXPECT_EQ(window.Last(), 500);

    window.ScrollBars(-10);
    window.SetHeld(502);
    EXPECT_EQ(std::pair(window.First(), window.Count()), std::pair(394, 100));
    EXPECT_EQ(window.BarAtX(window.X(400) + 4), 400);
    EXPECT_EQ(window.BarAtX(window.X(400) + 5), 401);
    EXPECT_EQ(window.BarAtX(window.X(380)), 380);

    window.ZoomIn(200);
    EXPECT_EQ(std::pair(window.First(), window.Count()), std::pair(170, 60));
    window.SetHeld(2);
    window.SetWantedSlots(8);
    EXPECT_EQ(window.Step(), 48);
}

TEST(ValueLabels, StandAtRoundValuesOrAsTheAxisKindSays)
{
    const auto axis = [](double min, double max) {
        const PaneRects rects{{0, 0, 500, 300}, {0, 20, 500, 268}};
        return ValueAxis{rects, {min, max}, ValueMap(rects.plot, {min, max}), 15, false};
    };
    EXPECT_EQ(TextsOf(OrdinaryLabels(axis(0, 1.5)).texts), "0.20 0.40 0.60 0.80 1.00 1.20 1.40");
    EXPECT_EQ(TextsOf(OrdinaryLabels(axis(3000, 3600)).texts), "3000 3100 3200 3300 3400 3500 3600");
    EXPECT_EQ(TextsOf(OrdinaryLabels(axis(-0.7, 0.7)).texts), "-0.40 -0.20 0.00 0.20 0.40 0.60");
    EXPECT_EQ(TextsOf(OrdinaryLabels(axis(2.665, 2.695)).texts), "2.67 2.68 2.69");
    EXPECT_EQ(TextsOf(OrdinaryLabels(axis(-0.012, 0.012)).texts), "-0.01 0.00 0.01");
    EXPECT_EQ(OrdinaryLabels(axis(0, 2.5e6)).UnitText(), "X100");
    EXPECT_EQ(TextsOf(FixedLabels(axis(0, 100), std::array{20.0F, 50.0F, 80.0F}).texts), "20.00 50.00 80.00");
    EXPECT_EQ(TextsOf(PriceLabels(axis(10, 20), {AxisKind::EqualParts}).texts), "10.00 12.50 15.00 17.50");
    EXPECT_EQ(TextsOf(PriceLabels(axis(10, 20), {AxisKind::GoldenSection}).texts),
              "10.00 11.91 19.1% 13.82 38.2% 15.00 16.18 61.8% 18.09 80.9% 20.00");
    EXPECT_EQ(TextsOf(PriceLabels(axis(8.5, 13), {AxisKind::Ratio, 10}).texts), "10.00 11.00 12.10 9.00");
    EXPECT_EQ(TextsOf(PriceLabels(axis(9.75, 10.25), {AxisKind::Percentage, 10, true}).texts),
              "0.0% 1.0% 2.0% -1.0% -2.0%");
}

// Four bars of an hour a day, and room for a label at every fourth: each would read 15:00.
TEST_F(ChartTest, ALabelOfANewDayShowsItsDate)
{
    BarList bars;
    for (const kline_bar& day : WavyBars(30)) {
        for (const int minute : {630, 690, 840, 900}) {
            kline_bar bar = day;
            bar.date = kline_bar::MinuteStamp(day.date % 10000, minute);
            bars.push_back(bar);
        }
    }
    Load(bars, KLINE_PERIOD::Min60);
    QImage image(10, 10, QImage::Format_RGB32);
    const Canvas canvas(&image);
    const std::vector<DateLabel> labels = DateLabels(chart.series, chart.window, canvas.Font());
    ASSERT_GT(labels.size(), 3u);
    for (size_t i = 1; i < labels.size(); ++i) {
        const int bar = chart.window.BarAtX(labels[i].x), before = chart.window.BarAtX(labels[i - 1].x);
        const bool newDay = bars[bar].date % 0x10000 != bars[before].date % 0x10000;
        EXPECT_EQ(labels[i].text.contains("月"), newDay) << labels[i].text.toStdString();
    }
}

TEST_F(ChartTest, PanesKeepTheUsersIndicatorsThroughEveryChange)
{
    PaneSet& panes = chart.panes;
    EXPECT_EQ(Panes(), "STANDK+MA VOL MACD");
    panes.SetPaneIndicator(0, KeyOf("KDJ"));
    panes.SetPaneIndicator(2, KeyOf("MA"));
    EXPECT_EQ(Panes(), "STANDK VOL MACD");
    EXPECT_FALSE(g_settings.drawMainZb);

    panes.SetPaneIndicator(2, KeyOf("TPO"));
    panes.SetPaneCount(1);
    panes.SetPaneCount(4);
    EXPECT_EQ(Panes(), "STANDK VOL TPO DMI");

    panes.ToggleZoom(3);
    EXPECT_FALSE(panes.SetPaneIndicator(1, KeyOf("RSI")));
    EXPECT_TRUE(panes.SetPaneIndicator(1, KeyOf("MA")));
    EXPECT_EQ(Panes(), "STANDK+MA DMI");
    panes.RemovePaneItem(1, KeyOf("DMI"));
    panes.RemovePaneItem(0, {});
    EXPECT_EQ(Panes(), "STANDK+MA VOL TPO");
    EXPECT_EQ(panes.Items().size(), 4);

    g_settings.zbWinNum = 99;
    EXPECT_EQ(PaneSet(false).Count(), kMaxPanes);
    EXPECT_EQ(PaneSet(true).Count(), 2);
}

TEST_F(ChartTest, TitlesAndTipsTellTheValuesAtTheBar)
{
    Load(WeekdayBars(20240603, kTestDate));
    EXPECT_TRUE(TextsOf(LayOutPaneTitle(chart, 0)).startsWith("四川长虹 (日线) MA5:10.00 MA10:-"));
    EXPECT_EQ(TextsOf(LayOutPaneTitle(chart, 2)), "MACD(12,26,9) DIF:0.00 DEA:0.00 MACD:0.00");
    PlaceCursor(chart, 0);
    EXPECT_TRUE(TextsOf(LayOutPaneTitle(chart, 0)).contains("MA5:-"));
    EXPECT_EQ(HitTestObjects(chart, LayOutPaneTitle(chart, 2)[2].rect.center())->line, 1);

    Load(WavyBars(200));
    EXPECT_TRUE(GetTipText(chart, chart.BarPoint(199)).startsWith("2024/06/12/三\n开盘:"));
    const struct {
        QPoint point;
        ChartRegion region;
    } cases[] = {{chart.BarPoint(199), ChartRegion::MainPane},
                 {{995, 500}, ChartRegion::LowerPane},
                 {{1020, 100}, ChartRegion::PriceAxis},
                 {{1020, 500}, ChartRegion::None},
                 {{1020, 605}, ChartRegion::PeriodBox}};
    for (const auto& [point, region] : cases)
        EXPECT_EQ(HitTestChart(chart, point, HitTestObjects(chart, point)), region);
}

TEST_F(ChartTest, CandlesTowersAndCloseLinesHaveTheirColoursWhereTheirPricesAre)
{
    g_settings.yHidden = false;
    chart.panes.SetPaneIndicator(0, KeyOf("MA"));
    BarList bars = WeekdayBars(20240606, kTestDate);
    const float closes[] = {10, 11, 12, 9, 8};
    for (int i = 0; i < 5; ++i) {
        const float open = i > 0 ? closes[i - 1] : 10;
        bars[i] = {bars[i].date, open, std::max(open, closes[i]) + 1, std::min(open, closes[i]) - 1, closes[i]};
    }
    Load(bars);
    const auto colorAt = [&](int bar, double price, int aside = 0) {
        return Paint(chart).pixelColor(chart.window.X(bar) + aside, chart.PaneMap(0)(price));
    };
    EXPECT_EQ(colorAt(2, 11.5), SchemeColor(ColorSlot::Background));
    EXPECT_EQ(colorAt(2, 11.5, chart.window.HalfBody()), SchemeColor(ColorSlot::Up));
    EXPECT_EQ(colorAt(2, 10), SchemeColor(ColorSlot::Up));
    EXPECT_EQ(colorAt(3, 10, 2), SchemeColor(ColorSlot::DownBar));
    EXPECT_EQ(colorAt(0, 10, 2), SchemeColor(ColorSlot::Unchanged));

    g_settings.mainZb = int(MainChartType::Tower);
    EXPECT_EQ(colorAt(1, 10.5), SchemeColor(ColorSlot::Background));
    EXPECT_EQ(colorAt(3, 11.5), g_drawKit.GetFill(KitFill::Red));
    EXPECT_EQ(colorAt(3, 10), g_drawKit.GetFill(KitFill::Green));

    // The close line joins the closes a pixel left of the bars' middles.
    g_settings.mainZb = int(MainChartType::CloseLine);
    EXPECT_EQ(colorAt(1, 11, -1), SchemeColor(ColorSlot::Up));
    EXPECT_NE(colorAt(1, 11), SchemeColor(ColorSlot::Up));
    g_settings.mainZb = int(MainChartType::Candles); // for the tests that do not start from the defaults
}

TEST_F(ChartTest, AnOverlayStartsLevelOnThePercentageAxisAndLeavesItsGapsBlank)
{
    StoreDayBars(kShIndex, {FlatBar(20240610, 3000), FlatBar(20240611, 3300)});
    chart.axisKind = AxisKind::Percentage;
    chart.panes.SetPaneCount(1);
    chart.panes.SetPaneIndicator(0, KeyOf("MA"));
    chart.panes.AddToMainPane({.overlay = RecordOf(kShIndex)->Id()});
    Load(WeekdayBars(20240607, 20240611));

    const ValueMap overlay = chart.ItemMap(0, *chart.panes[0].items[1]);
    EXPECT_EQ(overlay(3000), chart.PaneMap(0)(10));
    EXPECT_EQ(overlay(3300), chart.PaneMap(0)(11));
    EXPECT_GE(overlay(3300), chart.panes[0].rects.plot.top());

    const QByteArray own = "  10.000\t  10.000\t  10.000\t  10.000\t           1000\t";
    const QByteArray start =
        ToGbk(QString("                  四川长虹 (600839)\r\n\r\r\n"
                      "      时间\t    开盘\t    最高\t    最低\t    收盘\t         成交量\t\r\r\n")) +
        " 2024/06/07\t" + own + "        \t        \t        \t        \t               \t\r\n" + " 2024/06/10\t" +
        own + "3000.000\t";
    EXPECT_EQ(FormatChartText(chart).left(start.size()), start);
}

class MouseTest : public ChartTest {
protected:
    MouseTest() { Load(WavyBars(300)); }

    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, bool control = false)
    {
        mouse.Press(from, button);
        mouse.Move(to, control);
        mouse.Release(to);
    }

    QPoint OnLine(int pane) const
    {
        const kline_item& item = *chart.panes[pane].items[0];
        return {chart.window.X(250), chart.ItemMap(pane, item)(item.Value(0, 250))};
    }

    ChartMouse mouse{chart};
};

TEST_F(MouseTest, ABoxZoomsToItsBarsAndTheDateStripScrolls)
{
    const auto above = [&](int bar) { return QPoint(chart.window.X(bar), 18); };
    Drag(above(250), above(254));
    Drag(above(250), above(220));
    EXPECT_EQ(chart.window.WantedSlots(), 100);
    Drag(above(220), above(260));
    EXPECT_EQ(std::pair(chart.window.First(), chart.window.Count()), std::pair(220, 40));

    Drag({chart.window.X(225), 605}, {chart.window.X(235), 605}, Qt::RightButton);
    EXPECT_EQ(chart.window.First(), 210);
    Drag({chart.window.X(215), 605}, {chart.window.X(225), 605});
    EXPECT_EQ(std::pair(chart.window.Last(), chart.window.Count()), std::pair(249, 50));
}

TEST_F(MouseTest, ABorderMovesBetweenItsNeighboursAndOutlivesTheChart)
{
    Drag({990, 365}, {990, 300});
    Drag({990, 480}, {990, 250});
    EXPECT_EQ(std::pair(chart.panes[1].rects.outer.top(), chart.panes[2].rects.outer.top()), std::pair(300, 480));
    EXPECT_EQ(KLineChart(false).splits.BottomShare(3, 0), 0.5F);
}

TEST_F(MouseTest, AnIndicatorIsMovedOrCopiedToAnotherPane)
{
    Drag(OnLine(2), {500, 605}, Qt::LeftButton, true);
    EXPECT_EQ(Panes(), "STANDK+MA VOL MACD MACD");
    Drag(OnLine(3), chart.panes[2].rects.plot.center());
    EXPECT_EQ(Panes(), "STANDK+MA VOL MACD MACD");
    Drag(OnLine(1), {500, 100});
    EXPECT_EQ(Panes(), "STANDK+MA+VOL MACD MACD");
}

TEST_F(MouseTest, PanningKeepsTheBarAndThePriceUnderTheMouse)
{
    mouse.SetPanMode(true);
    const QPoint from(chart.window.X(230), 100);
    const double price = chart.PaneMap(0).YToValue(100);
    Drag(from, from + QPoint(200, 50));
    EXPECT_EQ(chart.window.X(230), from.x() + 200);
    EXPECT_EQ(chart.PaneMap(0)(price), 150);
}

// Only that region is painted again when the mouse moves.
TEST_F(MouseTest, TheCursorRegionCoversAllThatAMoveChanges)
{
    FollowMouse(chart, QPoint(300, 200));
    const QImage before = Paint(chart);
    QRegion region = CursorLayerRegion(chart);
    mouse.Press({980, 550}, Qt::RightButton);
    mouse.Move({700, 520});
    region += CursorLayerRegion(chart);
    const QImage after = Paint(chart);

    int missed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            missed += before.pixel(x, y) != after.pixel(x, y) && !region.contains(QPoint(x, y));
    EXPECT_NE(before, after);
    EXPECT_EQ(missed, 0);
}

TEST_F(ChartTest, EveryFormulaAndFormPaintsAnyBarsAtAnySize)
{
    ASSERT_TRUE(InitFormulaCalculator());
    g_settings.showKGap = g_settings.xHidden = g_settings.hasZbFlag = true;
    std::vector<ItemKey> keys;
    for (const ItemKind kind :
         {ItemKind::Indicator, ItemKind::SpecialLine, ItemKind::TradingSystem, ItemKind::ColorKLine})
        for (int index = 0; ItemKey{kind, index}.Formula(); ++index)
            keys.push_back({kind, index});

    BarList wild = WavyBars(30);
    wild[3].high = 3e38F;
    wild[5].low = -3e38F;
    wild[7].close = NAN;
    wild[0].open = 0;
    for (const BarList& bars : {BarList(), WavyBars(1), WeekdayBars(20240501, kTestDate), wild, WavyBars(120)}) {
        Load(bars);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].kind == ItemKind::Indicator || keys[i].kind == ItemKind::SpecialLine)
                chart.panes.SetPaneIndicator(2, keys[i]);
            else
                chart.panes.AddToMainPane(keys[i]);
            g_settings.mainZb = i % 5;
            chart.axisKind = AxisKind(i % kAxisKindCount);
            chart.series.SetMode(ChartMode(i % 7 % 3));
            chart.frame.size = i % 11 == 0 ? QSize(i + 1, i + 1) : QSize(500, 400);
            chart.pointer = QPoint(100, 100);
            chart.TakeNewBars();
            EXPECT_EQ(Paint(chart).size(), chart.frame.size);
            GetTipText(chart, {100, 100});
        }
    }
}

} // namespace
