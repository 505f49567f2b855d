#include "terminal/quote_units/intraday/zst_unit.h"

#include "terminal/controls/draw/canvas.h"
#include "terminal/quote_units/intraday/intraday_painter.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_units/lists/tick_unit.h"
#include "terminal/quote_units/unit_host.h"
#include "terminal/workspace/command_ids.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

IntradayChart FlatChart(float price, IntradayTraits traits = {})
{
    IntradayChart chart{.traits = traits};
    chart.panes = IntradayPanes::Arrange({800, 600}, ChartSize::Big, false, 55, 15);
    chart.Today() = {price, std::vector<minute_point>(10, {.price = price, .average = price})};
    return chart;
}

// The runs of pixels in the colour along a line of the picture, in device pixels.
int RunsOf(const QImage& picture, QColor color, QPoint from, QPoint step, int length)
{
    int runs = 0;
    bool inRun = false;
    for (QPoint at = from; length-- > 0; at += step) {
        const bool painted = picture.pixelColor(at) == color;
        runs += painted && !inRun;
        inRun = painted;
    }
    return runs;
}

TEST(IntradayPicture, TheDoubleLinesStayWholeAtEveryScale)
{
    IntradayChart chart = FlatChart(10);
    chart.axis = TimeAxis(chart.panes.left, chart.panes.right, kDefaultSessions, 1);
    chart.ComputeScales();
    const int noon = chart.axis.EdgeX({0, 120});
    const QColor axis = g_drawKit.GetPen(KitPen::Axis).color;
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        QImage picture((QSizeF(800, 600) * scale).toSize(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        picture.setDevicePixelRatio(scale);
        {
            Canvas canvas(&picture);
            DrawIntradayChart(canvas, chart, 800);
        }
        const auto device = [scale](int logical) { return int(std::floor(logical * scale)); };
        const int across = device(chart.panes.priceTop + 7);
        EXPECT_EQ(RunsOf(picture, axis, {device(noon) - 2, across}, {1, 0}, device(2) + 5), 1) << "13:00 at " << scale;
        const int along = device(chart.panes.left + 20);
        EXPECT_EQ(RunsOf(picture, axis, {along, device(chart.panes.middle) - 2}, {0, 1}, device(2) + 5), 1)
            << "previous close at " << scale;
    }
}

TEST(IntradayScales, AQuietDayKeepsALeastRangeAroundThePreviousClose)
{
    IntradayChart share = FlatChart(10);
    share.Today().points[5].average = 25;
    share.ComputeScales();
    EXPECT_NEAR(share.halfRange, 0.07, 1e-6);
    EXPECT_EQ(share.price.Y(10), share.panes.middle);
    EXPECT_EQ(share.price.Y(10.07), share.panes.priceTop);
    EXPECT_EQ(float(share.Today().points[5].average), 10);

    IntradayChart index = FlatChart(3000, {.isIndex = true});
    index.Today().points[3].price = 3006;
    index.ComputeScales();
    EXPECT_NEAR(index.halfRange, 30, 1e-3);
}

TEST(TimeAxisTest, EachMinuteIsFoundAgainAtItsPixel)
{
    for (const TimeAxis& axis : {TimeAxis(55, 1000, kDefaultSessions, 1), TimeAxis(55, 1015, kDefaultSessions, 3),
                                 TimeAxis(0, 500, kDefaultSessions, 1, 1)}) {
        for (int day = 0; day < axis.Days(); ++day)
            for (int point = axis.FirstPoint(); point < axis.EndPoint(); ++point)
                ASSERT_EQ(axis.SpotAt(axis.X({day, point})), (ChartSpot{day, point}));
    }
    const TimeAxis axis(0, 240, kDefaultSessions, 1);
    EXPECT_EQ(axis.XToMinute(-5), 570);
    EXPECT_EQ(axis.XToMinute(121), 780);
    EXPECT_EQ(axis.MinuteToX(720), 120);
}

class IntradayTest : public QuoteUnitTest {
protected:
    CZstUnit& OpenChart(const QString& code = "600000", int style = ZST_BIG, int date = 0)
    {
        return Open<CZstUnit>(UnitType::ZST_UNIT, style, AnyIndex(code), {0, 0, 1012, 660}, date);
    }

    static std::string TitleOf(const CZstUnit& chart)
    {
        QStringList words;
        for (const ColoredText& item : chart.Title())
            words << item.text;
        return words.join(' ').toStdString();
    }

    static void Mouse(QWidget& unit, QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::RightButton)
    {
        QMouseEvent event(type, point, unit.mapToGlobal(point), button, button, {});
        QApplication::sendEvent(&unit, &event);
    }

    static QMenu& RightDrag(QWidget& unit, int from, int to)
    {
        Mouse(unit, QEvent::MouseButtonPress, {from, 200});
        Mouse(unit, QEvent::MouseMove, {to, 260});
        Mouse(unit, QEvent::MouseButtonRelease, {to, 260});
        return dynamic_cast<QMenu&>(*QApplication::activePopupWidget());
    }
};

TEST_F(IntradayTest, GapsAreCarriedForwardAndTheSeriesIsCutToTheDay)
{
    std::vector<minute_point> points(2000);
    points[0].volume = 2'200'000'000;
    points[1] = {.price = 3010, .volume = 500};
    const DaySeries day = MakeDaySeries(*Record("999999"), 3000, points);
    ASSERT_EQ(day.Count(), 240);
    EXPECT_EQ(float(day.points[0].price), 3000);
    EXPECT_EQ(uint32_t(day.points[0].volume), 0u);
    EXPECT_EQ(uint32_t(day.points[1].volume), 5u);
    EXPECT_EQ(float(day.points[239].price), 3010);
    EXPECT_EQ(float(day.points[239].average), 3000);
}

// Its average comes from a base of its own, and is drawn against the previous close.
TEST_F(IntradayTest, AnIndexsAverageIsScaledToItsPreviousClose)
{
    const stock_code_record& index = *Record("999999");
    quote_snapshot quote = g_stockTable->GetQuote(&index);
    quote.prevClose = 3000;
    quote.last = 3030;
    quote.furtherPrice = 1010;
    quote.askPrice[2] = 1000;
    g_stockTable->SetQuote(index.market, index.position, quote);
    DaySeries day = MakeDaySeries(index, 3000, std::vector<minute_point>(1, {.price = 3010, .average = 3005}));
    FollowQuote(index, day);
    EXPECT_FLOAT_EQ(day.points.back().average, 3030);

    // Clearing asks for nothing.
    CZstUnit& chart = OpenChart("600000");
    ASSERT_GT(chart.Chart().Today().Count(), 0);
    Quotes().ForgetReceived();
    SendMsg(&chart, UM_REQUEST_DATA, 1);
    EXPECT_EQ(chart.Chart().Today().Count(), 0);
    EXPECT_TRUE(Quotes().Received().empty());
}

TEST_F(IntradayTest, TheLineFollowsTheQuoteAndKeepsTheDaysVolume)
{
    for (const char* code : {"600000", "399001", "510050", "CUL0", "0005"}) {
        SCOPED_TRACE(code);
        const DaySeries& today = OpenChart(code).Chart().Today();
        const int loaded = today.Count();
        ASSERT_GT(loaded, 0);
        Trade(20s);
        Trade(3min);
        const DaySeries& day = static_cast<CZstUnit*>(m_host.Units().At(0))->Chart().Today();
        const stock_code_record& stock = *g_stockTable->GetRecord(AnyIndex(code));
        const quote_snapshot quote = g_stockTable->GetQuote(&stock);
        EXPECT_EQ(day.Count(), ElapsedMinutes(stock));
        EXPECT_EQ(float(day.points.back().price), float(quote.last));
        int64_t volume = 0;
        for (const minute_point& point : day.points) {
            volume += point.volume;
            ASSERT_NEAR(point.price, quote.prevClose, quote.prevClose * 0.2);
        }
        EXPECT_EQ(volume, DayVolume(stock, quote));
    }
}

TEST_F(IntradayTest, KeysSwitchThePanesTheDaysAndTheSession)
{
    CZstUnit& chart = OpenChart();
    Press(Qt::Key_Slash);
    EXPECT_THAT(TitleOf(chart), HasSubstr("量比"));
    Press(Qt::Key_Slash);
    Settle();
    EXPECT_THAT(TitleOf(chart), HasSubstr("买卖力道"));
    EXPECT_GT(chart.Chart().force.high, 5);
    Press(Qt::Key_Asterisk);
    EXPECT_EQ(chart.Chart().lowerPane, LowerPane::VolumeRatio);

    Press(Qt::Key_Tab);
    EXPECT_THAT(TitleOf(chart), HasSubstr("区段09:30--11:30"));
    for (const char* title : {"最近2日分时", "最近3日分时"}) {
        Press(Qt::Key_Down, Qt::ControlModifier);
        Settle();
        EXPECT_THAT(TitleOf(chart), HasSubstr(title));
    }
    EXPECT_THAT(chart.Chart().dates, testing::ElementsAre(20240610, 20240611, kTestDate));
    EXPECT_EQ(chart.Chart().days[1].Count(), 240);
    EXPECT_EQ(chart.Chart().axis.TotalMinutes(), 720);
    EXPECT_EQ(Asked(BodyCode::HistoryMinuteData), 2) << "yesterday comes from the cache the second time";

    g_commands.Run(CMD_LIMIT_AXIS, &m_host);
    EXPECT_GE(chart.Chart().price.high + 0.001,
              CalcPriceLimit(Record("600000"), chart.Chart().Reference(), PriceLimit::Upper));
}

TEST_F(IntradayTest, TheCrosshairStepsWrapsAndLeads)
{
    CZstUnit& chart = OpenChart();
    auto& ticks = Open<CTickUnit>(UnitType::TICK_UNIT, TICK_SMALL, Index("600000"), {1012, 0, 188, 660}, 0, 1);
    chart.setFocus();
    const auto point = [&] { return chart.Chart().axis.SpotAt(chart.Crosshair()->x()).point; };
    const int last = chart.Chart().LastSpot().point;
    for (const auto& [key, expected] : {std::pair(Qt::Key_Left, last - 1),
                                        {Qt::Key_Home, 0},
                                        {Qt::Key_Left, last},
                                        {Qt::Key_Right, 0},
                                        {Qt::Key_Right, 1}}) {
        Press(key);
        EXPECT_EQ(point(), expected);
    }
    Press(Qt::Key_Right, Qt::ControlModifier);
    Press(Qt::Key_Return);
    Settle();
    EXPECT_EQ(ticks.Row(ticks.FirstShown())[0].text, "09:36");
    EXPECT_EQ(ticks.Row(ticks.FirstShown() - 1)[0].text, "09:35");
    Screenshot(m_host, "intraday_crosshair");
    Press(Qt::Key_Escape);
    EXPECT_FALSE(chart.Crosshair());
}

TEST_F(IntradayTest, AReplayHidesWhatIsLaterInChartAndList)
{
    CZstUnit& chart = OpenChart();
    auto& ticks = Open<CTickUnit>(UnitType::TICK_UNIT, TICK_SMALL, Index("600000"), {1012, 0, 188, 660}, 0, 1);
    constexpr int kForwardTen = 2, kLast = 3;
    SendMsg(&chart, UM_MOVE_CURSOR, kForwardTen);
    Trade(1min);
    EXPECT_EQ(chart.Chart().ShownCount(0), 11);
    EXPECT_EQ(ticks.Row(ticks.LastShown())[0].text, "09:41");

    SendMsg(&chart, UM_MOVE_CURSOR, kLast);
    SendMsg(&chart, UM_MOVE_CURSOR, kForwardTen);
    EXPECT_EQ(chart.Chart().ShownCount(0), chart.Chart().Today().Count());
    m_host.Units().SendToAll(UM_SET_CURSOR_MODE, 0);
    EXPECT_EQ(ticks.LastShown(), ticks.Count() - 1);
}

TEST_F(IntradayTest, OverlaysAreLoadedLiveOnlyAndWithLikeSessions)
{
    g_overlayMemory.intraday.remembered = {Record("600036")->Id(), g_stockTable->GetRecord(AnyIndex("CUL0"))->Id()};
    CZstUnit& chart = OpenChart();
    Trade(1min);
    ASSERT_EQ(chart.Chart().overlays.size(), 2u);
    EXPECT_EQ(chart.Chart().overlays[0].day.Count(), chart.Chart().Today().Count());
    EXPECT_EQ(chart.Chart().overlays[1].day.Count(), 0);
    EXPECT_THAT(TitleOf(chart), HasSubstr("[招商银行 "));

    g_commands.Run(CMD_AUTO_OVERLAY_INDEX, &m_host);
    Settle();
    EXPECT_EQ(chart.Chart().overlays.at(0).security.code, "999999");
    EXPECT_TRUE(OpenChart("600000", ZST_BIG, 20240611).Chart().overlays.empty());
}

// An overlay's price has two decimals only where its security has two: a fund's has three, and so has a futures
// contract of the additional market that shows fewer than two.
TEST_F(IntradayTest, AnOverlaysPriceHasTwoDecimalsOnlyWhereItsSecurityHasTwo)
{
    const StockIndex copper = AnyIndex("CUL0");
    ASSERT_LT(GetPriceDecimals(g_stockTable->GetRecord(copper)), 2);
    g_overlayMemory.intraday.remembered = {Record("600036")->Id(), Record("510050")->Id(),
                                           g_stockTable->GetRecord(copper)->Id()};
    CZstUnit& chart = OpenChart();
    Trade(1min);
    ASSERT_EQ(chart.Chart().overlays.size(), 3u);
    QStringList overlays;
    for (const ColoredText& item : IntradayTitle(*Record("600000"), chart.Chart(), {}))
        if (item.text.startsWith('[') && !item.text.contains(':'))
            overlays << item.text;
    ASSERT_EQ(overlays.size(), 3) << overlays.join(' ').toStdString();
    const char* shown[] = {R"(\[招商银行 [0-9]+\.[0-9]{2}[▲▼◆]\])", R"(\[.+ [0-9]+\.[0-9]{3}[▲▼◆]\])",
                           R"(\[.+ [0-9]+\.[0-9]{3}[▲▼◆]\])"};
    for (int i = 0; i < 3; ++i)
        EXPECT_THAT(overlays[i].toStdString(), testing::MatchesRegex(shown[i]));
}

// In the analysis view a warrant's title names its underlying's price and its exercise price with two decimals, though
// the warrant trades in three.
TEST_F(IntradayTest, AWarrantsTitleGivesItsUnderlyingAndExercisePricesWithTwoDecimals)
{
    CZstUnit& chart = OpenChart("580001");
    QStringList underlying;
    for (const ColoredText& item : IntradayTitle(*Record("580001"), chart.Chart(), {.inAnalysisView = true}))
        if (item.text.startsWith("[浦发银行:"))
            underlying << item.text;
    ASSERT_EQ(underlying.size(), 1);
    EXPECT_THAT(underlying[0].toStdString(),
                testing::MatchesRegex(R"(\[浦发银行:[0-9]+\.[0-9]{2}.+  认购价:[0-9]+\.[0-9]{2}\])"));
}

TEST_F(IntradayTest, TitlesOfOneMinuteShareAMarkAndBreaksMoveToTheOpen)
{
    ASSERT_TRUE(
        SaveLines(HomePath("info/mines.txt"), {"1|600000|20240612|103105|甲|", "1|600000|20240612|103140|乙|",
                                               "1|600000|20240612|120000|丙|", "1|600000|20240611|100000|丁|"}));
    INFO_Init(g_homeDir);
    ASSERT_TRUE(INFO_Connect());
    const MineMarks& mines = OpenChart().Mines();
    ASSERT_EQ(mines.Marks().size(), 2u);
    EXPECT_EQ(mines.Marks()[0].minute, 13 * 60);
    EXPECT_EQ(mines.TipText(mines.Marks()[1]), "实时信息地雷(双击标记或按16进入查看)\n乙\n甲");
    Press(Qt::Key_Right, Qt::ShiftModifier);
    Screenshot(m_host, "intraday_mines");
}

TEST_F(IntradayTest, WithActTogetherAnOpenNewsOrDiaryWindowFollowsTheChart)
{
    ASSERT_TRUE(SaveLines(HomePath("info/mines.txt"),
                          {"1|600000|20240612|103105|浦发新闻|", "1|600036|20240612|100000|招行新闻|"}));
    ASSERT_TRUE(
        SaveLines(HomePath("info/diary.txt"), {"1|600000|20240601|0|浦发日记|", "1|600036|20240602|0|招行日记|"}));
    INFO_Init(g_homeDir);
    ASSERT_TRUE(INFO_Connect());
    g_settings.actTogether = true;
    // The caption and the one title, none chosen.
    const auto follows = [](const QString& code, const QString& kind, const QString& title) {
        return Eventually([&] {
            const QWidget* window = FindWindow(Record(code)->Name() + " " + kind);
            const auto* list = window ? window->findChild<QListWidget*>("titles") : nullptr;
            return list && list->count() == 1 && list->item(0)->text().endsWith(title) && !list->currentItem();
        });
    };
    // The window comes to the front as it opens; then the user goes back to the chart.
    const auto backToTheChart = [this](const QString& kind) {
        ASSERT_TRUE(Eventually([&] { return FindWindow(kind) && FindWindow(kind)->isActiveWindow(); }));
        ShowAndActivate(m_host);
    };
    SendMsg(&OpenChart("600000"), UM_INFO_MINE, 0);
    backToTheChart("信息地雷");
    OpenChart("600036");
    EXPECT_TRUE(follows("600036", "信息地雷", "招行新闻"));
    EXPECT_TRUE(m_host.isActiveWindow());

    // The diary window takes the diary only.
    ASSERT_TRUE(g_commands.Run(CMD_DIARY, &m_host));
    backToTheChart("投资日记");
    OpenChart("600000");
    EXPECT_TRUE(follows("600000", "投资日记", "浦发日记"));

    g_settings.actTogether = false;
    OpenChart("600036");
    EXPECT_TRUE(follows("600000", "投资日记", "浦发日记"));
}

TEST_F(IntradayTest, ARangeIsDraggedOrMarkedWithSpace)
{
    CZstUnit& chart = OpenChart();
    const auto minutesOfDialog = [] {
        QString text = Get<QLineEdit>("分钟数目").text();
        FindWindow("分时区间统计")->close();
        return text;
    };
    QMenu& plain = RightDrag(chart, 100, 108);
    EXPECT_GT(plain.actions().size(), 1);
    plain.close();
    RightDrag(chart, chart.Chart().axis.X({0, 30}), chart.Chart().axis.X({0, 10})).close();
    g_commands.Run(CMD_RANGE_STATISTICS, &m_host);
    EXPECT_EQ(minutesOfDialog(), "23个");

    ShowAndActivate(m_host);
    chart.setFocus();
    Press(Qt::Key_Home);
    Press(Qt::Key_Space);
    Press(Qt::Key_Right, Qt::ControlModifier);
    Press(Qt::Key_Space);
    EXPECT_EQ(minutesOfDialog(), "6个");
}

TEST_F(IntradayTest, OfflineItShowsTheCacheAndRefusesStatistics)
{
    OpenChart();
    GoOffline();
    EXPECT_GT(OpenChart().Chart().Today().Count(), 60);
    Answer("请先连接行情主站!");
    g_commands.Run(CMD_INTRADAY_STATISTICS, &m_host);

    CZstUnit& uncached = OpenChart("600036");
    EXPECT_EQ(uncached.Chart().Today().Count(), 0);
    EXPECT_EQ(SendMsg(&uncached, UM_SET_CURSOR_MODE, 1), 0);
    Press(Qt::Key_Left);
    Screenshot(m_host, "intraday_offline");
}

TEST_F(IntradayTest, PaintsEveryKindAtEverySize)
{
    Clock::Advance(4h);
    g_settings.diffVolColor = true;
    const std::pair<const char*, int> charts[] = {{"999999", 2}, {"510050", 1}, {"CUL0", 0},
                                                  {"0005", 0},   {"580000", 0}, {"600003", 0},
                                                  {"010107", 3}, {"600519", 3}, {"399001", 7}};
    for (int slot = 0; const auto& [code, style] : charts) {
        auto& unit = Open<CZstUnit>(UnitType::ZST_UNIT, style, AnyIndex(code), {0, 0, 1, 1}, 0, slot);
        for (const int side : {1, 60, 126, 200}) {
            unit.Place({0, 0, side, side / 2});
            unit.grab();
        }
        unit.Place({slot % 3 * 533, slot / 3 * 300, 533, 300});
        ++slot;
    }
    m_host.resize(1600, 900);
    Trade(5s);
    Screenshot(m_host, "intraday_kinds");
}

} // namespace
