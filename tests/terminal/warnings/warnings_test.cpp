#include "platform/clock.h"
#include "platform/profile.h"
#include "support/environment.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "support/terminal/online.h"
#include "support/ui.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/warnings/engine/radar_rules.h"
#include "terminal/warnings/engine/warning_engine.h"
#include "terminal/warnings/lists/remote_query.h"
#include "terminal/warnings/lists/warning_window.h"
#include "terminal/warnings/pages/condition_dialogs.h"
#include "terminal/warnings/pages/condition_pages.h"
#include "terminal/warnings/pages/option_pages.h"
#include "terminal/workspace/view_registry.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class Warnings : public OnlineTest {
protected:
    void Quote(float last)
    {
        quote_snapshot quote{.prevClose = 10, .last = last};
        g_stockTable->SetQuote(MARKET_SH, Record("600000")->position, quote);
    }
    ~Warnings() override { g_signalLog.Clear(); }
};

// On the hand-made market.
class WarningWindow : public SecuritiesTest {
protected:
    ~WarningWindow() override { g_signalLog.Clear(); }
};

} // namespace

TEST_F(Warnings, TheRadarGivesTheHighestSignalOfAStep)
{
    stock_code_record record = *Record("600000");
    record.tradableShares = 10000; // 100 million shares: a big trade is 1,000 lots
    record.volumeUnit = 100;
    record.averageMinuteVolume = 100;
    const auto quote = [](float last, uint32_t lots = 0, float open = 10) {
        return quote_snapshot{.prevClose = 10, .open = open, .last = last, .volume = 100 + lots, .currentVolume = lots};
    };
    const auto high = [](float last, float prevClose = 2000) {
        return quote_snapshot{.prevClose = prevClose, .open = prevClose, .last = last};
    };
    const struct {
        quote_snapshot before, now;
        std::optional<SignalType> signal;
        int recentBigTrades = 0;
    } cases[] = {
        {quote(10.1F), quote(10.11F, 5), std::nullopt},
        {quote(10.49F), quote(10.5F), kRiseBreak},
        {quote(10.5F), quote(10.51F), std::nullopt},
        {quote(9.51F), quote(9.5F), kFallBreak},
        {quote(10.4F), quote(11), kUpperLimit},
        {quote(11), quote(10.99F), kUpperLimitOpened},
        {quote(11), quote(9), kUpperToLowerLimit},
        {quote(10), quote(10, 1000), kBigVolume},
        {quote(10), quote(10, 1500), kBigAmount},
        {quote(10), quote(11, 1000), kRepeatedBigVolume, 4},
        {quote(10), quote(9.88F), kSuddenFall},
        {quote(10.19F, 0, 9.8F), quote(10.2F, 0, 9.8F), kLowOpenLongRise},
        {quote(10), quote(10, 240000), kVolumeRatioBreak},
        {quote(10), quote(0), std::nullopt},
        // Where a float's step is wider than the least price.
        {high(2150), high(2200), kUpperLimit},
        {high(2200), high(2199.99F), kUpperLimitOpened},
        {high(2200, 2400), high(2160, 2400), kLowerLimit},
    };
    for (const auto& [before, now, signal, recent] : cases)
        EXPECT_EQ(DetectRadarSignal({record, before, now, 60, recent}, {}), signal) << before.last << " " << now.last;
}

TEST_F(Warnings, APriceBreakHitsOnceForEachCrossing)
{
    ASSERT_TRUE(AddPriceWarning(Index("600000")));
    g_priceWarnList[0].upperPrice = 10.5F;
    WarningChecks checks;
    std::vector<bool> hits;
    const QScopedValueRollback serverAhead(g_serverClockOffset, 3600);
    for (const float price : {10.49F, 10.5F, 10.6F, 0.0F, 10.6F, 10.4F, 10.7F}) {
        Quote(price);
        hits.push_back(checks.CheckConditions(Index("600000")));
    }
    EXPECT_THAT(hits, testing::ElementsAre(false, true, false, false, false, false, true));
    const auto rows = SignalRows(WarningKind::Condition);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].time.time(), Clock::Now().time().addSecs(3600)); // as the status bar's clock
}

TEST_F(Warnings, APriceOnItsLineHitsAtAnyHeight)
{
    ASSERT_TRUE(AddPriceWarning(Index("600000")));
    for (const float line : {10.5F, 1700.0F, 3000.0F}) {
        for (const bool upper : {true, false}) {
            g_priceWarnList[0].upperPrice = upper ? line : 0;
            g_priceWarnList[0].lowerPrice = upper ? 0 : line;
            WarningChecks checks;
            Quote(upper ? line - 0.01F : line + 0.01F);
            EXPECT_FALSE(checks.CheckConditions(Index("600000"))) << line;
            Quote(line);
            EXPECT_TRUE(checks.CheckConditions(Index("600000"))) << line << (upper ? " upper" : " lower");
        }
    }
}

TEST_F(Warnings, AFormulaConditionHitsOnItsLastBarOnceWithTheSlotsParameters)
{
    BarList bars = WeekdayBars(20240401, kTestDate, 10);
    bars.back() = FlatBar(bars.back().date, 10.8F);
    StoreDayBars(Index("600000"), bars);
    ASSERT_TRUE(AddPriceWarning(Index("600000")));
    tag_INDEXINFO& formula = *g_calculator.GetIndexInfo(FORMULA_CONDITION, "创新高");
    const float userDays = formula.params[0].values[5];
    const struct {
        float price;
        float days;
        bool hit;
    } cases[] = {{10.8F, 15, true}, {10.8F, 15, false}, {10.9F, 30, false}};
    WarningChecks checks;
    g_formulaWarnTable[19] = {.formulaIndex = formula.index, .enabled = 1, .parameters = {20}};
    g_formulaWarnTable[19].name = formula.name;
    for (const auto& [price, days, hit] : cases) {
        Quote(price);
        g_formulaWarnTable[19].parameters[0] = days;
        EXPECT_EQ(checks.CheckConditions(Index("600000")), hit) << price;
    }
    const auto rows = SignalRows(WarningKind::Condition);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].text, "收盘价创近期新高");
    EXPECT_EQ(rows[0].stock, Index("600000"));
    EXPECT_EQ(formula.params[0].values[5], userDays);

    g_signalLog.Clear();
    bars.back() = FlatBar(bars.back().date, 10);
    StoreDayBars(Index("600000"), {bars.back()});
    EXPECT_FALSE(checks.CheckConditions(Index("600000")));
    g_formulaWarnTable[19].enabled = 0;
    StoreDayBars(Index("600000"), {FlatBar(bars.back().date, 11)});
    EXPECT_FALSE(checks.CheckConditions(Index("600000")));
}

TEST_F(Warnings, ThePriceDialogRefusesWhatCouldNeverHit)
{
    using enum TradeHint;
    EXPECT_EQ(CheckPriceWarning({.upperPrice = 10, .lowerPrice = 10}, false), "上破价不能少于下破价!");
    EXPECT_EQ(CheckPriceWarning({.lowerPrice = 9.5, .upperHint = Buy}, false), "请输入上破价!");
    EXPECT_EQ(CheckPriceWarning({.lowerPrice = 9.5}, true), "");
    EXPECT_EQ(CheckPriceWarning({}, false), "");
    EXPECT_NE(CheckPriceWarning({}, true), "");
}

// The list of price warnings shows each price set with three decimals in seven places, a share's too, and "-" for none.
TEST_F(Warnings, ThePriceListShowsEachPriceWithThreeDecimals)
{
    const auto saved = std::exchange(g_priceWarnList, {});
    for (const auto& [code, upper] : {std::pair{"600000", 8.56F}, {"510050", 2.605F}}) {
        price_warn_entry& entry = g_priceWarnList.emplace_back();
        entry.code = code;
        entry.market = MARKET_SH;
        entry.upperPrice = upper;
    }
    CPriceWarnPage page;
    auto* list = page.findChild<QTreeWidget*>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(3), "  8.560");
    EXPECT_EQ(list->topLevelItem(1)->text(3), "  2.605");
    EXPECT_EQ(list->topLevelItem(0)->text(4), "-");
    g_priceWarnList = saved;
}

// The signal window gives a price with two decimals only for a security that has two: a fund has three, and so has a
// security of the additional markets whose prices have one decimal or none.
// While another program holds the folder, a warning window that is closed keeps its place for the run without a
// word, and the next close that can be saved writes it.
TEST_F(WarningWindow, APlaceThatCannotBeSavedIsKeptForTheRun)
{
    const auto closeAt = [](QPoint at) {
        CWarnGPDlg::Show(WarningKind::Radar, true);
        auto* window = qobject_cast<QDialog*>(FindWindow("市场雷达"));
        if (!window)
            return QPoint();
        window->move(at);
        const QPoint left = window->pos();
        window->reject();
        return left;
    };
    const auto reopened = [] {
        CWarnGPDlg::Show(WarningKind::Radar, true);
        QWidget* window = FindWindow("市场雷达");
        const QPoint at = window ? window->pos() : QPoint();
        if (window)
            window->close();
        return at;
    };
    QPoint kept;
    {
        const HeldFolder held(QFileInfo(UserPath("user.ini")).absolutePath());
        closeAt({120, 90});
        EXPECT_EQ(held.Waits(), 1);
        kept = reopened();
    }
    closeAt({120, 90});
    EXPECT_EQ(Profile(UserPath("user.ini")).Int("WarnGPDlg", "left"), 120);
    EXPECT_EQ(reopened(), kept) << "where the saved place brings it";
}

TEST_F(WarningWindow, APriceHasTwoDecimalsOnlyWhereItsSecurityHasTwo)
{
    FillDsMarkets();
    SetTestQuote(kDsCopper, {.prevClose = 12345});
    SetTestQuote(kDsTencent, {.prevClose = 4500});
    const struct {
        StockIndex stock;
        float price;
        const char* shown;
    } cases[] = {
        {kShBank, 8.5F, " 8.50"},
        {kShFund, 1.125F, "1.125"},
        {kDsCopper, 12345.5F, "12345.500"},
        {kDsTencent, 4500, "4500.000"},
    };
    for (const auto& each : cases) {
        const stock_code_record& record = *RecordOf(each.stock);
        g_signalLog.conditionHits.push_back(
            {.time = Clock::Now(), .security = {record.market, record.code.Text()}, .price = each.price});
    }
    CWarnGPDlg::Show(WarningKind::Condition, false);
    QWidget* window = FindWindow("条件预警");
    ASSERT_TRUE(window);
    auto* list = window->findChild<QTreeWidget*>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->topLevelItemCount(), int(std::size(cases)));
    for (int row = 0; const auto& each : cases | std::views::reverse) // the newest on top
        EXPECT_EQ(list->topLevelItem(row++)->text(2), QString(each.shown))
            << RecordOf(each.stock)->Name().toStdString();
    delete window;
}

TEST_F(WarningWindow, AServerSignalTellsItsConditionsNameToneAndPeriod)
{
    constexpr int kUnknown = 9;
    const QScopedValueRollback conditions(g_srvWarnConditions, {
                                                                   {1, 1, 0, {"MA"}, {"Golden"}, {}, 5, 0},
                                                                   {2, 1, 0, {"KD"}, {}, {}, 0x0103, 1},
                                                                   {3, 0, 0, {"RSI"}, {"超买"}, {}, 5, 0},
                                                                   {4, 1, 0, {"BOLL"}, {}, {}, 12, 7},
                                                               });
    const struct {
        int condition;
        const char* text;
        SignalTone tone;
        const char* period;
    } cases[] = {
        {1, "Golden", SignalTone::Rising, "日线"},
        {2, "KD", SignalTone::Falling, "30分钟"}, // the low byte of the period
        {4, "BOLL", SignalTone::Neutral, ""},
        {kUnknown, "", SignalTone::Neutral, ""},
    };
    std::vector<remote_warn_record> records;
    for (const int condition : {1, 2, 3, 4, kUnknown}) {
        records.push_back({.condition = condition, .market = RecordOf(kShBank)->market});
        records.back().code.SetUnterminated(RecordOf(kShBank)->code.Text());
    }
    const std::vector<SignalRow> rows = ServerSignalRows(records); // 3 is switched off
    ASSERT_EQ(rows.size(), std::size(cases));
    for (int i = 0; const auto& each : cases) {
        const SignalRow& row = rows[i++];
        EXPECT_EQ(std::tuple(row.text, row.tone, PeriodName(row.periodSlot)),
                  std::tuple(QString(each.text), each.tone, QString(each.period)))
            << each.condition;
    }
}

// From the bottom right of the screen, by the windows' size; a place off the screen leaves the window where Qt puts it.
TEST(WarningWindowPlace, TheWindowsStandAtTheBottomRightOneAboveTheOther)
{
    constexpr QSize client(380, 170);
    constexpr QSize screen(1280, 720);
    const struct {
        WarningKind kind;
        std::optional<QPoint> saved;
        QPoint place;
    } cases[] = {
        {WarningKind::Radar, {}, QPoint(892, 470)},
        {WarningKind::Condition, {}, QPoint(892, 275)},
        {WarningKind::Server, {}, QPoint(892, 80)},
        {WarningKind::ServerOwnStocks, {}, QPoint(504, 80)},
        {WarningKind::Radar, QPoint(-179, -79), QPoint(-179, -79)},
        {WarningKind::Radar, QPoint(1249, 689), QPoint(1249, 689)},
        // A place off the screen, left on a larger one, gives way to the kind's own.
        {WarningKind::Radar, QPoint(-180, 0), QPoint(892, 470)},
        {WarningKind::Radar, QPoint(0, -80), QPoint(892, 470)},
        {WarningKind::Radar, QPoint(1250, 0), QPoint(892, 470)},
        {WarningKind::ServerOwnStocks, QPoint(0, 690), QPoint(504, 80)},
    };
    for (const auto& test : cases)
        EXPECT_EQ(WarnWindowPlace(test.kind, test.saved, client, screen), test.place)
            << int(test.kind) << " " << test.saved.value_or(QPoint()).x();
}

TEST(WarningWindowPlace, OnAScreenTooLowTheServerListsStandAtItsTopOneBesideTheOther)
{
    constexpr QSize client(380, 170);
    constexpr QSize screen(853, 480); // 1280 x 720 at scale 1.5
    EXPECT_EQ(WarnWindowPlace(WarningKind::Server, {}, client, screen), QPoint(465, 0));
    EXPECT_EQ(WarnWindowPlace(WarningKind::ServerOwnStocks, {}, client, screen), QPoint(77, 0));
    EXPECT_EQ(WarnWindowPlace(WarningKind::ServerOwnStocks, QPoint(900, 600), client, screen), QPoint(77, 0));
    EXPECT_EQ(WarnWindowPlace(WarningKind::Radar, {}, client, screen), QPoint(465, 230));
    EXPECT_EQ(WarnWindowPlace(WarningKind::ServerOwnStocks, {}, client, {600, 400}), QPoint(0, 0));
}

TEST(WarningWindowPlace, ASignalFlashesTheCaptionOfAProgramBehindAnother)
{
    const struct {
        WarningKind kind;
        bool popUp, windowOpen, programInFront, flashes;
    } cases[] = {
        {WarningKind::Radar, true, true, false, true},     {WarningKind::Radar, false, true, false, false},
        {WarningKind::Condition, true, true, false, true}, {WarningKind::Condition, true, true, true, false},
        {WarningKind::Server, false, true, false, true},   {WarningKind::Server, true, false, false, false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(FlashesCaption(test.kind, test.popUp, test.windowOpen, test.programInFront), test.flashes)
            << int(test.kind) << test.popUp << test.windowOpen << test.programInFront;
}

TEST_F(WarningWindow, TheTwoServerListsShareOneSizeAndTheColumnsKeepTheirShares)
{
    CWarnGPDlg::Show(WarningKind::Server, false);
    auto* server = static_cast<QDialog*>(FindWindow("服务器智能预警"));
    ASSERT_TRUE(server);
    server->resize(520, 260);
    server->reject();
    DeliverEvents();
    CWarnGPDlg::Show(WarningKind::ServerOwnStocks, false);
    QWidget* own = FindWindow("自选股远程预警");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->size(), QSize(520, 260));
    const auto& list = *own->findChild<QTreeWidget*>();
    for (int column = 0; const int share : {70, 42, 126, 50})
        EXPECT_EQ(list.columnWidth(column++), (list.viewport()->width() - 20) * share / 288) << share;
    delete own;

    CWarnGPDlg::Show(WarningKind::Radar, false);
    QWidget* radar = FindWindow("市场雷达");
    ASSERT_TRUE(radar);
    const auto& radarList = *radar->findChild<QTreeWidget*>();
    for (int column = 0; const int share : {70, 42, 54, 42, 78})
        EXPECT_EQ(radarList.columnWidth(column++), (radarList.viewport()->width() - 20) * share / 288) << share;
    delete radar;
}

namespace {

struct TypedView : CTerminalView {
    void keyPressEvent(QKeyEvent* event) override { typed += event->text(); }
    QString typed;
};

} // namespace

// Typing and the function keys go to the view behind from every control of a list window.
TEST_F(WarningWindow, TypingReachesTheViewFromAnyFocus)
{
    g_viewRegistry.AddViewType("Typed", [] { return new TypedView; });
    auto* view = static_cast<TypedView*>(g_viewRegistry.AddView("Typed"));
    g_viewRegistry.SetActive(view);
    CWarnGPDlg::Show(WarningKind::Radar, true);
    QWidget* window = FindWindow("市场雷达");
    ASSERT_TRUE(window);
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_6);
    }
    DeliverEvents();
    EXPECT_EQ(view->typed, QString(window->findChildren<QPushButton*>().size(), u'6'));
    delete window;
    g_viewRegistry.RemoveAll();
}

TEST_F(Warnings, EditingAFormulaKeepsItsParametersAndTheUnsavedTicks)
{
    const tag_INDEXINFO& formula = *g_calculator.GetIndexInfo(FORMULA_CONDITION, "MA买入");
    g_formulaWarnTable[19] = {.formulaIndex = 0, .enabled = 1, .parameters = {7, 33}};
    g_formulaWarnTable[19].name = formula.name;
    g_formulaWarnTable[3] = {.formulaIndex = 1, .name = {"GONE"}};

    CFormulaWarnPage page;
    ShowAndActivate(page);
    auto& list = Get<QTreeWidget>("list");
    ASSERT_EQ(list.topLevelItemCount(), 1);
    SetTicked(*list.topLevelItem(0), false);
    list.setCurrentItem(list.topLevelItem(0));
    const WhenShown dialog("公式条件预警设置", [](QWidget& window) {
        Screenshot(window, "formula_warning");
        ClickButton("确定");
    });
    ClickButton("修改设置");
    page.Apply();

    EXPECT_EQ(list.topLevelItem(0)->text(1), "7, 33");
    EXPECT_EQ(+g_formulaWarnTable[19].formulaIndex, formula.index);
    EXPECT_FALSE(+g_formulaWarnTable[19].enabled);
    EXPECT_TRUE(g_formulaWarnTable[3].IsFree());
}

TEST_F(Warnings, ServerSignalsArriveOnceAndOnlyThoseSwitchedOnShow)
{
    practice::WarningFeed& feed = Quotes().Warnings();
    feed.SetAutomatic(false);
    for (int i = 0; i < 60; ++i)
        feed.Raise(*Prices().Find(MARKET_SH, "600000"), practice::WarningCondition::FastRise);
    CWarningEngine engine;
    engine.OnServerAnnounced(feed.NewestNumber());
    engine.OnServerAnnounced(feed.NewestNumber());
    ASSERT_TRUE(Eventually([] { return g_signalLog.serverSignals.size() >= 60; }));
    EXPECT_EQ(SignalRows(WarningKind::Server).size(), 60U);

    CRemoteWarnQueryDlg query(nullptr);
    ShowAndActivate(query);
    Get<QDateEdit>("from").setDate(DateOf(kTestDate).addDays(-1));
    auto& results = Get<QTreeWidget>("list");
    results.clear();
    ClickButton("查询");
    ASSERT_TRUE(Eventually([&] { return results.topLevelItemCount() > 0; }));
    EXPECT_EQ(results.topLevelItemCount(), 60);
    Screenshot(query, "remote_query");
    // A page that fails on the way ends the query with a word, and no list passes for the whole.
    constexpr int kQueryCode = 4103;
    Quotes().Rewrite(kQueryCode, [](const QByteArray& answer) { return answer + QByteArray(40000, 'x'); });
    Answer("预警记录传输出错,查询结果不完整");
    ClickButton("查询");
    ASSERT_TRUE(Eventually(AllAnswered));
    Quotes().Rewrite(kQueryCode, {});

    CSrvWarnCheckPage page;
    SetTicked(*page.findChild<QTreeWidget*>()->topLevelItem(0), false);
    page.Apply();
    EXPECT_TRUE(SignalRows(WarningKind::Server).empty());
}
