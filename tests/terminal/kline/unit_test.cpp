// The unit in a host, against the practice servers.
#include "platform/files.h"
#include "platform/profile.h"
#include "support/prompt_script.h"
#include "support/terminal/online.h"
#include "support/ui.h"
#include "terminal/controls/tips/tool_tip.h"
#include "terminal/core/bars/bar_writers.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/kline/chart/kline_feed.h"
#include "terminal/kline/commands.h"
#include "terminal/kline/dialogs/bar_data_window.h"
#include "terminal/kline/fxt_unit.h"
#include "terminal/kline/paint/chart_painter.h"
#include "terminal/kline/paint/pane_titles.h"
#include "terminal/kline/series/periods.h"
#include "terminal/units/unit_view.h"
#include "terminal/workspace/command_ids.h"
#include "terminal/workspace/view_registry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTest>

namespace {

class ChartHost : public CUnitView {
public:
    ChartHost() : CUnitView(UnitHostKind::Combination, SerialOwner::ComView) {}

    void Open(StockIndex stock)
    {
        SetUnitStock(*Units().At(0), stock);
        ReloadUnits();
    }

private:
    void LayoutUnits() override
    {
        for (CUnit* unit : Units().Units())
            unit->Place(rect());
    }
};

class KLineUnit : public OnlineTest {
protected:
    KLineUnit()
    {
        InitFormulaCalculator();
        INFO_Init(g_homeDir);
        INFO_Connect();
        RegisterKLineCommands(g_commands);
        ShowAndActivate(host);
        host.resize(1100, 640); // larger than the screen, as a user may make it once it shows
        g_viewRegistry.SetActive(&host);
        NewChart();
    }

    ~KLineUnit() override
    {
        g_viewRegistry.SetActive(nullptr);
        g_commands.Clear();
    }

    void NewChart(int style = FXT_BIG)
    {
        unit = static_cast<CFxtUnit*>(host.Units().CreateUnit(0, UnitType::FXT_UNIT, style));
        unit->setFocus();
        Open(Index("600839"));
    }

    void Open(StockIndex stock)
    {
        host.Open(stock);
        AwaitBars();
    }

    void AwaitBars()
    {
        ASSERT_TRUE(Eventually([&] { return Chart().series.IsLoaded(); }));
    }

    void Run(int command) { ASSERT_TRUE(g_commands.Run(command)) << command; }
    const KLineChart& Chart() const { return unit->Chart(); }

    QString Title(int pane) const
    {
        QString title;
        for (const legend_label& label : LayOutPaneTitle(Chart(), pane))
            title += label.text + ' ';
        return title;
    }

    void LoadOlderPage()
    {
        const int held = Chart().series.Count();
        while (Chart().window.Count() < held)
            Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        ASSERT_TRUE(Eventually([&] { return Chart().series.Count() > held; }));
    }

    void Hover(QPoint point)
    {
        QMouseEvent move(QEvent::MouseMove, point, unit->mapToGlobal(point), Qt::NoButton, {}, {});
        QCoreApplication::sendEvent(unit, &move);
    }

    QString TipTitle() const
    {
        for (QObject* child : unit->children())
            if (const auto* tip = dynamic_cast<CMyToolTipCtrl*>(child))
                return tip->Title();
        return {};
    }

    void StoreIndexBars()
    {
        Open(Index("999999"));
        ASSERT_TRUE(MergeDayBars(Record("999999"), Chart().series.Bars()));
        Open(Index("600839"));
    }

    ChartHost host;
    CFxtUnit* unit = nullptr;
};

TEST_F(KLineUnit, OpensOnDayBarsAndPagesBackAndThroughThePeriods)
{
    EXPECT_TRUE(Title(0).startsWith("四川长虹 (日线)  MA5:")) << Title(0);
    EXPECT_TRUE(Title(1).startsWith("VOL"));
    EXPECT_TRUE(Title(2).startsWith("MACD(12,26,9)"));
    EXPECT_EQ(Chart().window.Count(), 130);
    Screenshot(host, "kline_day");

    LoadOlderPage();
    EXPECT_EQ(Chart().series.Count(), 2 * g_barPageSize);
    EXPECT_EQ(std::ranges::adjacent_find(Chart().series.Dates(), std::greater_equal()), Chart().series.Dates().end());
    Screenshot(host, "kline_two_pages");

    Press(Qt::Key_F8);
    Press(Qt::Key_F8); // while the weeks are on their way
    AwaitBars();
    EXPECT_TRUE(Title(0).contains("(周线)"));
    Press(Qt::Key_Asterisk);
    EXPECT_TRUE(Title(2).startsWith("DMI"));

    for (int i = 0; i < kPeriodCount; ++i) {
        Run(CMD_FIRST_PERIOD + i);
        AwaitBars();
        EXPECT_GT(Chart().window.Count(), 0) << PeriodName(kPeriodCycle[i]);
        Screenshot(host, "kline_period_" + QString::number(i));
    }
}

TEST_F(KLineUnit, APeriodThatTheServerLacksBlocksNoOther)
{
    g_serverFeatures = 0;
    unit->SetPeriod(KLINE_PERIOD::Quarter);
    EXPECT_EQ(Chart().series.Count(), 0);
    Press(Qt::Key_BracketLeft);
    AwaitBars();
    EXPECT_TRUE(Title(0).contains("(45日线)"));
}

TEST_F(KLineUnit, TheNewestBarFollowsTheQuoteAndTheFeedKeepsItsOwnBars)
{
    const kline_feed before = g_klineFeed;
    const float close = before.bars->back().close;
    const float price = std::round(close * 102) / 100;
    Prices().SetPrice(Prices().Get(MARKET_SH, "600839"), price);
    Clock::Advance(std::chrono::seconds(10));
    ASSERT_TRUE(Eventually([&] {
        host.RefreshQuotes();
        return std::abs(Chart().series.Bars().back().close - price) < 0.001;
    }));
    EXPECT_EQ(g_klineFeed.bars, Chart().series.Shared());

    Press(Qt::Key_Left);
    Press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(g_klineFeed.bar, Chart().series.Count() - 5);
    auto& window = Get<CPeriodSelectDlg>("barData");
    EXPECT_EQ(window.Bar().date, FormatSlashedDateWithWeekday(Chart().series.Dates()[g_klineFeed.bar]));
    Screenshot(window, "kline_bar_data");
    // No window manager frames it, and it makes way where the crosshair comes under it.
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
    // Where it was last closed, as far as the chart lets it go, and never over what lies below the chart.
    EXPECT_TRUE(QRect(unit->mapToGlobal(QPoint()), unit->size()).contains(window.frameGeometry()))
        << window.frameGeometry().bottom() << " " << unit->mapToGlobal(QPoint(0, unit->height())).y();
    const auto crosshair = [&] { return unit->mapToGlobal(*Chart().crosshair.point); };
    window.move(crosshair() - QPoint(window.width() / 2, window.height() / 2));
    Press(Qt::Key_Right);
    EXPECT_FALSE(window.frameGeometry().contains(crosshair()));
    Screenshot(host, "kline_crosshair");
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(std::pair(Chart().window.First(), g_klineFeed.bar), std::pair(0, 0));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());

    host.Units().RemoveAll();
    DeliverEvents();
    EXPECT_EQ(before.bars->back().close, close);
}

// The data window keeps its place on the chart as the window moves, and stays over the chart as it shrinks.
TEST_F(KLineUnit, TheDataWindowKeepsItsPlaceOnTheChartAsTheWindowChanges)
{
    const auto chart = [&] { return QRect(unit->mapToGlobal(QPoint()), unit->size()); };
    const QPoint place = chart().topLeft() + QPoint(360, 300);
    g_settings.hqX = place.x();
    g_settings.hqY = place.y();
    Press(Qt::Key_Left);
    auto& window = Get<CPeriodSelectDlg>("barData");
    ASSERT_EQ(window.pos(), place);
    host.move(host.pos() + QPoint(30, 20));
    DeliverEvents();
    EXPECT_EQ(window.pos() - chart().topLeft(), QPoint(360, 300));
    for (const QSize size : {QSize(700, 420), QSize(500, 360), QSize(300, 240), QSize(900, 500)}) {
        host.resize(size);
        DeliverEvents();
        EXPECT_TRUE(chart().contains(window.frameGeometry())) << size.width() << "x" << size.height();
    }
    Screenshot(host, "kline_data_window_kept");
}

// An older page that fails on the way ends no history, and a later step back asks for it again.
TEST_F(KLineUnit, AnOlderPageThatFailsOnTheWayIsAskedForAgain)
{
    constexpr int kBarsCode = 1324;
    const int held = Chart().series.Count();
    Quotes().Rewrite(kBarsCode, [](const QByteArray& answer) { return answer + QByteArray(40000, 'x'); });
    Quotes().ForgetReceived();
    while (Chart().window.Count() < held)
        Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    ASSERT_TRUE(Eventually([&] { return !Quotes().Received(kBarsCode).empty(); }));
    Quotes().Rewrite(kBarsCode, {});
    ASSERT_TRUE(Eventually([&] {
        Press(Qt::Key_Down);
        return Chart().series.Count() > held;
    }));
    EXPECT_EQ(Quotes().Received(kBarsCode).size(), 2U);
}

TEST_F(KLineUnit, AdjustmentClosesTheGapAtAMarkThatTellsOfIt)
{
    LoadOlderPage();
    const auto& marks = Chart().events.Marks(EventKind::CapitalChange);
    ASSERT_FALSE(marks.empty());
    const int bar = marks.rbegin()->first;
    Hover(EventMarkCentre(Chart(), EventKind::CapitalChange, bar));
    EXPECT_EQ(TipTitle(), "权息资料变动");

    const float before = Chart().series.Bars()[bar - 1].close;
    ASSERT_TRUE(g_commands.RunKey(QKeySequence("Ctrl+V")));
    EXPECT_LT(Chart().series.Bars()[bar - 1].close, before);
    EXPECT_TRUE(Title(0).contains("(日线.前复权)"));
    g_commands.RunKey(QKeySequence("Ctrl+V"));
    EXPECT_EQ(Chart().series.Bars()[bar - 1].close, before);

    Answer("时间设置不合理!请检查!");
    const WhenShown dialog("定点复权设置", [](QWidget& window) {
        Get<QDateEdit>("start").setDate({2025, 1, 1});
        ClickButton("确定");
        Get<QDateEdit>("start").setDate({1990, 1, 1});
        Click("backward");
        Screenshot(window, "kline_fixed_adjust");
        ClickButton("确定");
    });
    g_commands.RunKey(QKeySequence("Ctrl+N"));
    EXPECT_EQ(CurrentAdjustMode(), AdjustMode::FixedBackward);
    EXPECT_EQ(g_settings.tqStart, 19900101);
}

TEST_F(KLineUnit, TwoMarksOpenTheirStatisticsAndTheBarsAreExported)
{
    const WhenShown dialog("四川长虹 区间统计", [](QWidget& window) {
        EXPECT_EQ(Get<QLineEdit>("count").text(), "5个");
        Screenshot(window, "kline_interval");
        Get<QDateEdit>("end").setDate({2024, 1, 10});
        EXPECT_EQ(Get<QLineEdit>("count").text(), "1个");
        EXPECT_EQ(Get<QDateEdit>("start").date(), Get<QDateEdit>("end").date());
        ClickButton("关闭");
    });
    Press(Qt::Key_Left);
    Press(Qt::Key_Space);
    Press(Qt::Key_Left, Qt::ControlModifier);
    Press(Qt::Key_Space);
    EXPECT_TRUE(Chart().intervalMarks.empty());

    unit->StartTextExport("bars.txt", [] {});
    EXPECT_EQ(ReadFile("bars.txt")->count('\n'), 3 + g_barPageSize);
    Answer("文件创建错误!");
    unit->StartTextExport("bars.txt/inside", [] { ADD_FAILURE(); });
}

TEST_F(KLineUnit, TheIntervalStatisticsLeadOnToThePeriodRankingOfTheirDays)
{
    bool ranked = false;
    g_commands.Add({.id = CMD_PERIOD_RANKING, .text = "阶段排行", .action = {[&] { ranked = true; }}});
    const WhenShown dialog("四川长虹 区间统计", [](QWidget& window) {
        Get<QDateEdit>("start", &window).setDate({2024, 1, 8});
        ClickButton("阶段排行", &window);
    });
    Press(Qt::Key_Left);
    Press(Qt::Key_Space);
    Press(Qt::Key_Left, Qt::ControlModifier);
    Press(Qt::Key_Space);
    DeliverEvents();
    EXPECT_TRUE(ranked);
    EXPECT_EQ(g_intervalStartDate, 20240108);
    EXPECT_GT(g_intervalEndDate, g_intervalStartDate);
    g_intervalStartDate = g_intervalEndDate = 0;
}

TEST_F(KLineUnit, AnOverlayAndTheIndicationsCarryOverToTheNextChart)
{
    StoreIndexBars();
    ASSERT_TRUE(SendMsg(unit, UM_KLINE_SET_INDICATION, 1, 0));
    ASSERT_TRUE(SendMsg(unit, UM_KLINE_SET_INDICATION, 2, 0));
    Screenshot(host, "kline_indications");
    Answer("是否换成百分比坐标 ?", Button::Yes);
    const WhenShown dialog("选择", [](QWidget&) { ClickButton("确定"); });
    Run(CMD_ADD_OVERLAY);
    Screenshot(host, "kline_overlay");

    NewChart();
    Open(Index("600000"));
    EXPECT_EQ(Title(0).count("[上证指数]"), 1);
    EXPECT_EQ(Chart().axisKind, AxisKind::Percentage);
    Run(CMD_DELETE_INDICATION);
    EXPECT_FALSE(g_commands.IsEnabled(CMD_DELETE_INDICATION));
    EXPECT_TRUE(Chart().HasOverlay());
    Run(CMD_REMOVE_OVERLAYS);
    EXPECT_EQ(Chart().axisKind, AxisKind::Ordinary);

    Answer("是否换成百分比坐标 ?", Button::No);
    Run(CMD_AUTO_OVERLAY_INDEX);
    Open(Index("000001", MARKET_SZ));
    EXPECT_EQ(Chart().panes.Overlays(), (std::vector<SecurityId>{{MARKET_SZ, "399001"}}));
}

// Opened over a chart, the drawing tools leave with it and come back with the next one, until they are closed.
TEST_F(KLineUnit, TheDrawingToolsStandOnlyOverAChart)
{
    Run(CMD_DRAWING_TOOLS);
    QWidget* tools = FindWindow("画线工具");
    ASSERT_TRUE(tools);
    EXPECT_TRUE(tools->isVisible());

    g_viewRegistry.SetActive(nullptr);
    EXPECT_TRUE(Eventually([&] { return !tools->isVisible(); }));
    EXPECT_TRUE(g_commands.IsChecked(CMD_DRAWING_TOOLS));

    g_viewRegistry.SetActive(&host);
    EXPECT_TRUE(Eventually([&] { return tools->isVisible(); }));

    tools->close();
    EXPECT_FALSE(g_commands.IsChecked(CMD_DRAWING_TOOLS));
    g_viewRegistry.SetActive(nullptr);
    g_viewRegistry.SetActive(&host);
    DeliverEvents();
    EXPECT_FALSE(tools->isVisible());
}

TEST_F(KLineUnit, TheContextMenuActsOnWhatWasClicked)
{
    const auto menuAt = [&](QPoint point) {
        QTest::mouseClick(unit, Qt::RightButton, {}, point);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QMenu* menu = menuAt({1040, Chart().panes[1].rects.plot.center().y()});
    ASSERT_TRUE(menu);
    menu->close();
    Run(CMD_DELETE_INDICATOR);
    EXPECT_TRUE(Title(1).startsWith("MACD"));

    SendMsg(unit, UM_KLINE_SET_INDICATION, 1, 0);
    menu = menuAt(LayOutPaneTitle(Chart(), 0)[1].rect.center());
    ASSERT_EQ(menu->actions().back()->text(), "删除交易系统指示");
    menu->actions().back()->trigger();
    menu->close();
    DeliverEvents();
    EXPECT_EQ(g_settings.lastExp, "");

    Run(CMD_FIRST_PANE_COUNT + 3);
    QTest::mouseDClick(unit, Qt::LeftButton, {}, {1040, Chart().panes[3].rects.plot.center().y()});
    Answer("副图在临时放大状态下,不能改变副图指标!");
    Run(CMD_FIRST_OFTEN_USED);
}

TEST_F(KLineUnit, NewsIsMarkedAndOpensAtTheClickedTitle)
{
    ASSERT_TRUE(
        SaveLines(HomePath("info/mines.txt"), {"1|600000|20240611|90000|较新|", "1|600000|20240510|90000|较旧|正文"}));
    INFO_Connect();
    Open(Index("600000"));
    const auto& marks = Chart().events.Marks(EventKind::Mine);
    ASSERT_TRUE(Eventually([&] { return marks.size() == 2; }));
    const QPoint mark = EventMarkCentre(Chart(), EventKind::Mine, marks.begin()->first);
    QTest::mouseClick(unit, Qt::LeftButton, {}, mark);
    QTest::mouseDClick(unit, Qt::LeftButton, {}, mark);
    const std::unique_ptr<QWidget> window(FindWindow("信息地雷"));
    ASSERT_TRUE(window);
    EXPECT_TRUE(Get<QListWidget>("titles").currentItem()->text().endsWith("较旧"));
}

// The client answers one question at a time, for whichever chart asked; the K-line chart takes only its own kind.
TEST_F(KLineUnit, AnAnswerOfAnotherKindOfTitlesDropsTheNewsHeld)
{
    ASSERT_TRUE(SaveLines(HomePath("info/mines.txt"), {"1|600000|20240611|90000|较新|", "1|600000|20240510|90000|较旧|",
                                                       "1|600839|20240611|90000|长虹|"}));
    INFO_Connect();
    Open(Index("600000"));
    const auto& marks = Chart().events.Marks(EventKind::Mine);
    ASSERT_TRUE(Eventually([&] { return marks.size() == 2; }));
    const struct {
        const char* code;
        MineKind kind;
        size_t marks;
    } answers[] = {
        {"600839", MINE_KLINE, 2},    // another security's
        {"600000", MINE_INTRADAY, 0}, // the intraday chart's, of this security
        {"600839", MINE_KLINE, 0},
        {"600000", MINE_KLINE, 2},
    };
    for (const auto& [code, kind, expected] : answers) {
        INFO_AskMineTitle(MARKET_SH, code, kind, kind == MINE_INTRADAY ? 20240611 : 0);
        DeliverEvents();
        EXPECT_EQ(marks.size(), expected) << code << " " << kind;
    }
}

// The open news window: its caption, then its titles; "chosen" when one is.
QStringList NewsWindow()
{
    const QWidget* window = FindWindow("信息地雷");
    if (!window)
        return {};
    QStringList shown{window->windowTitle()};
    const auto& list = *window->findChild<QListWidget*>("titles");
    for (int row = 0; row < list.count(); ++row)
        shown << list.item(row)->text().section("  ", 1);
    return list.currentItem() ? shown << "chosen" : shown;
}

TEST_F(KLineUnit, WithActTogetherAnOpenNewsWindowFollowsTheChartsSecurity)
{
    ASSERT_TRUE(
        SaveLines(HomePath("info/mines.txt"), {"1|600000|20240611|90000|浦发|", "1|600839|20240510|90000|长虹|"}));
    INFO_Connect();
    g_settings.actTogether = true;
    const auto caption = [](const QString& code) { return Record(code)->Name() + " 信息地雷"; };
    Open(Index("600000"));
    ASSERT_TRUE(Eventually([&] { return Chart().events.Marks(EventKind::Mine).size() == 1; }));
    SendMsg(unit, UM_INFO_MINE, 0);
    ASSERT_EQ(NewsWindow(), QStringList({caption("600000"), "浦发", "chosen"}));
    // It comes to the front as it opens; then the user goes back to the chart.
    ASSERT_TRUE(Eventually([] { return FindWindow("信息地雷")->isActiveWindow(); }));
    ShowAndActivate(host);

    // By the answer, by an answer without titles, and from the titles kept since the first answer.
    for (const QString code : {"600839", "600036", "600839"}) {
        Open(Index(code));
        const QStringList titles = code == "600839" ? QStringList{caption(code), "长虹"} : QStringList{caption(code)};
        EXPECT_TRUE(Eventually([&] { return NewsWindow() == titles; })) << NewsWindow().join('|').toStdString();
        EXPECT_TRUE(host.isActiveWindow());
    }

    g_settings.actTogether = false;
    Open(Index("600000"));
    DeliverEvents();
    EXPECT_EQ(NewsWindow().value(0), caption("600839"));

    // A closed window stays closed.
    g_settings.actTogether = true;
    FindWindow("信息地雷")->close();
    Open(Index("600839"));
    DeliverEvents();
    EXPECT_TRUE(NewsWindow().isEmpty());
}

TEST_F(KLineUnit, OfflineItReadsTheLocalFilesInThePeriodOfItsLayout)
{
    StoreIndexBars();
    GoOffline();
    Profile layout;
    layout.SetInt("STEP0", "FXPeriod", int(KLINE_PERIOD::Month));
    unit->LoadOptions(layout, "STEP0");
    host.Open(Index("999999"));
    EXPECT_EQ(Chart().series.Count(), 13);

    layout.SetInt("STEP0", "FXPeriod", 77);
    unit->LoadOptions(layout, "STEP0");
    EXPECT_EQ(Chart().series.Period(), KLINE_PERIOD::Day);
}

// For the eye, with KQV_SCREENSHOTS.
TEST_F(KLineUnit, EachFormOfTheChartLooksDifferent)
{
    QImage previous;
    const auto capture = [&](const QString& name) {
        const QImage picture = Screenshot(host, "kline_" + name);
        EXPECT_NE(picture, std::exchange(previous, picture)) << name;
    };
    const auto captureEach = [&](int first, int count) {
        for (int i = 1; i <= count; ++i) {
            Run(first + i % count);
            capture(g_commands.Find(first + i % count)->text);
        }
    };
    captureEach(CMD_FIRST_CHART_STYLE, std::size(kChartStyles));
    captureEach(CMD_FIRST_AXIS, kAxisKindCount);
    captureEach(CMD_FIRST_CHART_MODE, 3);
    for (int index = 0; ItemKey{ItemKind::SpecialLine, index}.Formula(); ++index) {
        SendMsg(unit, UM_KLINE_TAB_SPECIAL, index);
        capture("special_" + QString::number(index));
    }
    g_settings.showKGap = g_settings.fxtShowTab = g_settings.xHidden = g_settings.hasZbFlag = true;
    g_settings.fxtShowInfoDlg = false;
    host.ApplyColors();
    for (const tag_INDEXINFO& formula : g_calculator[FORMULA_INDICATOR]) {
        SendMsg(unit, UM_KLINE_TAB_INDEX, formula.index);
        capture("formula_" + formula.name);
    }
    host.resize(420, 260);
    NewChart(FXT_MULTI);
    capture("small");
}

} // namespace
