// The trading window itself. Its pages are stand-ins that record what the window tells them.

#include "journeys/trading/trading_journey.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/profile.h"
#include "platform/wait.h"
#include "platform/web_pane.h"
#include "trading/controls/trade_message_dlg.h"
#include "trading/exports/qx.h"
#include "trading/pages/page_table.h"
#include "trading/session/host_link.h"
#include "trading/session/message_box.h"
#include "trading/session/requests/query_requests.h"
#include "trading/window/folders/function_folders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

namespace {

class StandInPage : public CTradeView {
public:
    explicit StandInPage(PageId id) : CTradeView(id) { edit->setObjectName("standInEdit"); }

    void OnOpening(const order_input& given) override { input = given; }
    void OnLeaving() override { ++leavings; }
    bool RefreshesOnOpening() const override { return IsQueryPage(Id()); }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override
    {
        messages.push_back(message);
        return CTradeView::ProcessMsg(message, wParam, lParam);
    }

    QLineEdit* edit = new QLineEdit(this);
    order_input input;
    int leavings = 0;
    std::vector<int> messages;
};

void RegisterStandIns()
{
    for (int id = int(PageId::ListedFunds); id < int(PageId::FirstWebPage); ++id)
        RegisterPages({PageId(id)}, {MakePage<StandInPage>, PageId(id) == PageId::BankBalance});
    RegisterQueryPage({MakePage<StandInPage>});
}

struct HostEvent {
    int event;
    QString text;
    intptr_t extra;
};
std::vector<HostEvent> hostEvents;

int RecordHostEvent(const char*, int, const char* text, int length, int event, int, intptr_t extra)
{
    hostEvents.push_back({event, QString::fromLatin1(text, length), extra});
    return 1;
}

std::vector<int> TakeHostEvents()
{
    std::vector<int> events;
    for (const HostEvent& event : std::exchange(hostEvents, {}))
        events.push_back(event.event);
    return events;
}

QStringList Offered(FolderId folder)
{
    QStringList texts;
    for (const function_entry& entry : ListFunctions(BuildFolders()))
        if (entry.folder == folder)
            texts << entry.text;
    return texts;
}

class TradeWindowTest : public TradingJourney {
protected:
    void Open(bool shellMode = true)
    {
        InitEnvironment(shellMode);
        if (!shellMode)
            QX_RegisterCallBack(nullptr, RecordHostEvent);
        Start();
        // The trees are built anew for a second login, and so take in the stand-ins.
        RegisterStandIns();
        ExitTrading();
        LogIn();
        QX_ArrangeWnd(0);
        Settle();
        hostEvents.clear();
    }

    StandInPage& StandIn() { return dynamic_cast<StandInPage&>(Page()); }

    void StartUnansweredRequest()
    {
        Centre().Inject(practice::Fault::Silence, Centre().CodeOf(StructId::TodayOrders));
        EndRequest(Page(), false);
        ASSERT_TRUE(SendQuery({StructId::TodayOrders}, Page().Tag()));
    }

    void Lock()
    {
        Answer("你确定锁定交易客户端吗?");
        Click("lockTrading");
    }

    void ShowSettingsPage(int row) { Get<QListWidget>("settingsPages").setCurrentRow(row); }
};

TEST_F(TradeWindowTest, TreeKeysAndTabsOpenEachPageOnce)
{
    Open();
    EXPECT_EQ(CurrentPage(), nullptr);
    Screenshot(Host(), "trade_window_empty");

    ChooseFunction("买入");
    StandInPage& buy = StandIn();
    EXPECT_EQ(TitleText(), "买入");
    EXPECT_EQ(g_answerTargetWnd, &buy);
    EXPECT_THAT(buy.messages, ElementsAre(UM_PAGE_ACTIVATED));

    Press(Qt::Key_F10);
    Settle();
    EXPECT_EQ(FunctionOf(Page().Id()), int(StructId::TodayTrades));
    EXPECT_THAT(StandIn().messages, ElementsAre(UM_PAGE_ACTIVATED, UM_PAGE_REFRESH));
    EXPECT_EQ(buy.leavings, 1);
    EXPECT_FALSE(buy.isVisible());

    Click("cancelTab");
    EXPECT_EQ(Page().Id(), kCancelListPage);
    EXPECT_TRUE(Get<QAbstractButton>("cancelTab").isChecked());
    // Left again before its messages came: it must not ask, for the answer would go elsewhere.
    StandInPage& cancel = StandIn();
    Press(Qt::Key_F1);
    Settle();
    EXPECT_THAT(cancel.messages, IsEmpty());
    EXPECT_EQ(&Page(), &buy);

    Answer("数据字典不支持该功能!");
    OpenPage(QueryPageId(4999, 9), "无此功能");
    EXPECT_EQ(TitleText(), "买入");

    Click("paneButton");
    DeliverEvents();
    EXPECT_EQ(buy.width(), Host().width() - 5);
}

TEST_F(TradeWindowTest, FoldersFollowTheAccountTheCentreAndThePageTable)
{
    LogIn();
    EXPECT_THAT(Offered(FolderId::Funds), Not(Contains("基金认购"))) << "no page serves it";
    RegisterStandIns();
    EXPECT_THAT(Offered(FolderId::Stocks),
                IsSupersetOf({"买入[F1]", "批量卖出", "资金股份", "当日成交[F10]", "权证行权"}));
    EXPECT_THAT(Offered(FolderId::Stocks), Not(Contains("预警委托")));
    EXPECT_THAT(Offered(FolderId::Credit), IsEmpty());

    g_shellMode = false;
    g_singleAccountOnly = true;
    MainSession().creditAccount = MainSession().futuresBusiness = MainSession().security.centreHasService = true;
    EXPECT_THAT(Offered(FolderId::Stocks), IsSupersetOf({"买入", "预警委托", "安全管理"}));
    EXPECT_THAT(Offered(FolderId::Stocks), Not(Contains("对买对卖")));
    EXPECT_THAT(Offered(FolderId::Services), IsEmpty());
    EXPECT_THAT(Offered(FolderId::Credit), ElementsAre("融资买入", "融券卖出", "买券还券", "现券还券", "信用股份查询"));
    EXPECT_THAT(Offered(FolderId::Futures), IsSupersetOf({"买卖委托", "银行流水"}));

    g_serverOptions.queryFunctions.assign(50, {int(StructId::TodayOrders), "当日委托"});
    g_serverOptions.queryFunctions.push_back({int(StructId::Positions), "股份"});
    g_serverOptions.queryFunctions.push_back({4999, "字典中没有"});
    for (const function_entry& entry : ListFunctions(BuildFolders())) {
        EXPECT_THAT(entry.text, testing::AllOf(Not("股份"), Not("字典中没有")));
        if (entry.text == "当日委托") {
            EXPECT_THAT((std::array{kFundCancelIndex, kWealthCancelIndex}), Not(Contains(QueryIndexOf(entry.page))));
        }
    }
}

TEST_F(TradeWindowTest, DrawersReopenTheirSelectedPageWhenAsked)
{
    SetIni(TradeSettingsPath(), "Other", "GNTREESTYLE", "0");
    SetIni(TradeSettingsPath(), "Other", "AUTOCHANGEGNFACE", "1");
    Open();
    ChooseFunction("卖出");
    Screenshot(Host(), "trade_window_drawers");
    ChooseFolder(1);
    ChooseFunction(FunctionTexts().first());
    EXPECT_NE(Page().Id(), PageId::Sell);
    ChooseFolder(0);
    EXPECT_EQ(Page().Id(), PageId::Sell);
}

TEST_F(TradeWindowTest, WhileBusyOnlyTypingAndDialogsWork)
{
    Open();
    ChooseFunction("买入");
    StartUnansweredRequest();

    Press(Qt::Key_F2);
    Click("sellTab");
    Click("lockTrading");
    EXPECT_EQ(Page().Id(), PageId::Buy);
    Type("standInEdit", "10.50");
    EXPECT_EQ(StandIn().edit->text(), "10.50");
    // A list that takes typed codes takes them as a line does: the futures page's contracts.
    auto* contracts = new QComboBox(&Page());
    contracts->setObjectName("standInCodes");
    contracts->setEditable(true);
    contracts->show();
    Type("standInCodes", "cu2702");
    EXPECT_EQ(contracts->currentText(), "cu2702");

    QDialog dialog(&Page());
    auto* button = new QPushButton("确定", &dialog);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.open();
    ClickButton("确定");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    ShowAndActivate(Host());
    Answer("g_AtomSend=1");
    TypeKeys("qzvk");
    Settle();
    Press(Qt::Key_F2);
    EXPECT_EQ(Page().Id(), PageId::Sell);
}

TEST_F(TradeWindowTest, LockedWindowOpensOnlyToTheMainPassword)
{
    Open();
    ChooseFunction("买入");
    Lock();
    EXPECT_EQ(QX_GetJyStatus(nullptr, nullptr), QX_LOGGED_IN | QX_LOCKED);
    EXPECT_FALSE(Page().isVisible());
    EXPECT_EQ(FindWidget("functionTree"), nullptr);
    Screenshot(Host(), "trade_window_locked");

    Press(Qt::Key_F2);
    Press(Qt::Key_Return);
    EXPECT_EQ(Page().Id(), PageId::Buy);
    for (const char* next : {"unlockKeyboard", "unlock", "dismissLock", "unlockPassword"}) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
    }

    Answer("密码错误,解锁失败!");
    TypeKeys("111111");
    Press(Qt::Key_Return);
    EXPECT_TRUE(g_tradingLocked);

    Answer("你确定退出交易客户端吗?", Button::Cancel);
    Click("dismissLock");
    Type("unlockPassword", kPracticePassword);
    Press(Qt::Key_Return);
    EXPECT_FALSE(g_tradingLocked);
    EXPECT_TRUE(Page().isVisible());
    EXPECT_FALSE(Host().closeRequested);
}

TEST_F(TradeWindowTest, IdleTimeLocksDeclinesAnOpenConfirmationAndLaterExits)
{
    Open();
    g_tradeSettings.idleLock = 3min;
    g_serverOptions.autoClose = true;
    g_serverOptions.autoCloseMinutes = 5;
    ChooseFunction("买入");

    QDialog confirmation(&Page());
    confirmation.open();
    Clock::Advance(3min);
    ASSERT_TRUE(Eventually([] { return g_tradingLocked; }));
    EXPECT_FALSE(confirmation.isVisible());
    EXPECT_FALSE(Host().closeRequested);

    Clock::Advance(2min);
    EXPECT_TRUE(Eventually([&] { return Host().closeRequested; }));
}

TEST_F(TradeWindowTest, IdleTimeLocksDeclinesTheLibrarysBoxOverTheHostsFrame)
{
    Open(false);
    g_tradeSettings.idleLock = 3min;
    ChooseFunction("买入");
    ShowAndActivate(Host());

    // A confirmation stands over whichever window was active when it opened, here the host's; once the window has
    // locked, a passer-by's OK must find nothing to confirm.
    bool leftOpen = false;
    const WhenShown box("tradeMessage", [&](QWidget& shown) {
        EXPECT_EQ(shown.parentWidget(), &Host());
        Clock::Advance(3min);
        EXPECT_TRUE(Eventually([] { return g_tradingLocked; }));
        leftOpen = shown.isVisible();
        if (leftOpen)
            ClickButton("确定");
    });
    const Button answer = RunTradeMessageDlg({.text = "操作类别: 买入\r\n是否发出该委托?",
                                              .caption = "交易确认",
                                              .buttons = TradeButtons::OkCancel,
                                              .icon = PromptIcon::Question,
                                              .passwordCheck = PasswordCheck::Order});
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(answer, Button::Cancel);
}

TEST_F(TradeWindowTest, HostHearsOfKeysHidingAndLeaving)
{
    Open(false);
    Screenshot(Host(), "trade_window_hosted");
    Press(Qt::Key_F4);
    ASSERT_EQ(hostEvents.size(), 1u);
    EXPECT_EQ(hostEvents[0].extra, 0x73);
    Press(Qt::Key_F7);
    Click("maximizeTrading");
    ChooseFunction("预警委托");
    EXPECT_THAT(TakeHostEvents(),
                ElementsAre(HOST_FUNCTION_KEY, HOST_F7_KEY, HOST_TOGGLE_MAXIMIZE, HOST_SHOW_WARN_ORDERS));

    Answer("你确定要退出交易系统吗?", Button::No);
    Click("exitTrading");
    EXPECT_TRUE(MainSession().IsLoggedIn());

    g_tradeSettings.lockWhenHidden = true;
    Press(Qt::Key_F12);
    EXPECT_THAT(TakeHostEvents(), ElementsAre(HOST_TRADING_LOCKED, HOST_TRADING_HIDDEN));
    Answer("交易系统已经锁定,请解锁后继续交易!");
    QX_DoLevin(QX_SELL_PAGE, 0, "600036", "", "30.00", 0);
    EXPECT_EQ(CurrentPage(), nullptr);
    Type("unlockPassword", kPracticePassword);
    Click("unlock");
    EXPECT_EQ(QX_DoLevin(QX_SELL_PAGE, 0, "600036", "", "30.00", 0), 0);
    EXPECT_EQ(StandIn().input.price, "30.00");

    hostEvents.clear();
    Answer("你确定要退出交易系统吗?", Button::Yes);
    Click("exitTrading");
    EXPECT_THAT(TakeHostEvents(), ElementsAre(HOST_TRADING_EXITED, HOST_TRADING_HIDDEN, HOST_TRADING_LOCKED));
    Answer("您尚未登录交易系统,还不能进行闪电委托!");
    EXPECT_EQ(QX_DoLevin(QX_QUICK_BUY, 0, "600036", "", "", 0), 0);
}

TEST_F(TradeWindowTest, TodaysOrdersOpenOnceTheQuickOrderHasClosed)
{
    Open(false);
    g_runQuickOrder = [](const quick_order& order, QWidget*) {
        EXPECT_EQ(order.quantity, "300");
        g_answerTargetLocked = true;
        SendMsg(MainTradeWindow(), UM_ORDER_ACCEPTED);
        EXPECT_EQ(CurrentPage(), nullptr);
        g_answerTargetLocked = false;
        return true;
    };
    EXPECT_EQ(QX_DoLevin(QX_QUICK_SELL, 0, "600036", "招商银行", "30.00", 300), 1);
    EXPECT_EQ(FunctionOf(Page().Id()), int(StructId::TodayOrders));
    EXPECT_THAT(TakeHostEvents(), ElementsAre(HOST_SHOW_TODAY_ORDERS));
}

TEST_F(TradeWindowTest, LeavingSparesAPageUntilItsWaitHasUnwound)
{
    Open();
    ChooseFunction("买入");
    const QPointer<CTradeView> page = &Page();
    QTimer::singleShot(0, ExitTrading);
    WaitUntil([&] { return !page; }, 100ms);
    EXPECT_TRUE(page);
    EXPECT_EQ(CurrentPage(), nullptr);
    EXPECT_TRUE(Eventually([&] { return !page; }));
}

TEST_F(TradeWindowTest, SelectorAlwaysNamesTheAccountThatOrdersGoTo)
{
    LogIn();
    const int second = AddAccount();
    g_sessions[second].creditAccount = true;
    ShowWindow();
    RegisterStandIns();
    OpenPage(PageId::BankBalance, "银行余额");
    const CTradeView* ordinary = &Page();
    const auto& selector = Get<QComboBox>("accountSelector");

    StartUnansweredRequest();
    Answer("系统正忙,你确定要切换帐号吗?", Button::No);
    Choose("accountSelector", "10000003");
    EXPECT_THAT(selector.currentText().toStdString(), testing::HasSubstr(kFirstAccount));
    ReleaseSendTokens();
    g_batchRunning = true;
    Choose("accountSelector", "10000003");
    g_batchRunning = false;
    EXPECT_EQ(g_nKhhIndex, 0);

    ChooseAccount("10000003");
    EXPECT_EQ(g_nKhhIndex, second);
    EXPECT_EQ(CurrentSession().fundAccount, "10000003");
    EXPECT_NE(&Page(), ordinary);
    EXPECT_THAT(StandIn().messages, IsSupersetOf({UM_RESET_INPUT, UM_BANKS_LOADED, UM_PAGE_REFRESH}));

    Answer("帐号10000002吗!");
    ChooseAccountCommand("退出当前帐户");
    EXPECT_EQ(selector.count(), 1);
    EXPECT_EQ(LoggedInCount(), 1);
    EXPECT_EQ(Page().Id(), PageId::BankBalance);
    Answer("系统不允许通过此操作来退出该帐号!");
    ChooseAccountCommand("退出当前帐户");
}

TEST_F(TradeWindowTest, RestrictedAccountGetsOnlyTheSecurityPage)
{
    Open();
    ExitTrading();
    LogIn();
    MainSession().security = {.centreHasService = true, .mustApply = true};
    QX_ArrangeWnd(0);
    Settle();
    EXPECT_THAT(StandIn().messages, ElementsAre(UM_PAGE_ACTIVATED, UM_FETCH_SECURITY_STATUS));
    Press(Qt::Key_F1);
    Click("sellTab");
    ChooseFolder(0);
    ChooseFunction("资金股份");
    EXPECT_EQ(Page().Id(), PageId::SecurityService);
}

TEST_F(TradeWindowTest, SettingsAreBoundedSavedAndInEffectAfterARestart)
{
    Open();
    const WhenShown dialog("交易系统设置", [&](QWidget& window) {
        Answer("确定使用缺省值吗?");
        Click("defaults");
        Type("timeout", "0");
        Type("lockTime", "1");
        for (const char* number : {"timeout", "lockTime"})
            EXPECT_FALSE(TakesComposition(Get(number))) << number;
        Screenshot(window, "trade_settings_0");
        ShowSettingsPage(1);
        Answer("价量限制功能");
        Get<QCheckBox>("limitOrders").click();
        Type("buyUp", "12");
        Type("sellLow", "2.5");
        Screenshot(window, "trade_settings_1");
        ShowSettingsPage(2);
        Get<QCheckBox>("repoSplitting").click();
        Type("repoBase", "20");
        EXPECT_FALSE(TakesComposition(Get("repoBase")));
        Screenshot(window, "trade_settings_2");
        ShowSettingsPage(3);
        Choose("startPage", "股票--卖出");
        Screenshot(window, "trade_settings_3");
        Click("ok");
    });
    Click("tradeSettings");
    const auto expectInEffect = [] {
        const trade_settings& s = g_tradeSettings;
        EXPECT_EQ(s.answerTimeout, 25s);
        EXPECT_EQ(s.idleLock, 3min);
        EXPECT_EQ(s.quoteRefresh, 10s);
        EXPECT_TRUE(s.checkOrderPassword && s.limitOrders && s.repoSplitting.enabled && s.writeLog);
        EXPECT_EQ(s.buyUpPercent, 5);
        EXPECT_EQ(s.sellLowPercent, 2.5);
        EXPECT_EQ(s.repoSplitting.baseVolume, 20);
    };
    expectInEffect();
    Restart();
    expectInEffect();
    EXPECT_TRUE(Eventually([] { return CurrentPage() && CurrentPage()->Id() == PageId::Sell; }));
}

// After 缺省设置 the page shows the defaults, which the file then holds: a value put back as it was before them is
// saved.
TEST_F(TradeWindowTest, ValuesPutBackAfterTheDefaultsAreSaved)
{
    Open();
    Profile before(TradeSettingsPath());
    before.SetInt("Other", "CLEAN", 0);
    before.SetInt("Other", "LOCKTIME", 10);
    ASSERT_TRUE(before.Save());
    const WhenShown dialog("交易系统设置", [&](QWidget&) {
        Answer("确定使用缺省值吗?");
        Click("defaults");
        EXPECT_TRUE(Get<QCheckBox>("cleanAfterOrder").isChecked());
        EXPECT_EQ(Get<QLineEdit>("lockTime").text(), "30");
        Click("cleanAfterOrder");
        Type("lockTime", "10");
        Click("ok");
    });
    Click("tradeSettings");
    const Profile saved(TradeSettingsPath());
    EXPECT_EQ(saved.Int("Other", "CLEAN"), 0);
    EXPECT_EQ(saved.Int("Other", "LOCKTIME"), 10);
    EXPECT_FALSE(g_tradeSettings.cleanAfterOrder);
    EXPECT_EQ(g_tradeSettings.idleLock, 10min);
}

// OK writes only what the user changed: a start page that the file never had is not made "空界面", nor is the one that
// another program chose meanwhile undone.
TEST_F(TradeWindowTest, SettingsWriteOnlyWhatTheUserChanged)
{
    Open();
    Profile before(TradeSettingsPath());
    for (const char* key : {"QDJM", "QDTAB", "QDJMNAME"})
        before.RemoveKey("Other", key);
    ASSERT_TRUE(before.Save());
    const WhenShown dialog("交易系统设置", [&](QWidget&) {
        ShowSettingsPage(3);
        EXPECT_EQ(Get<QComboBox>("startPage").currentText(), "空界面");
        Click("followFolder");
        Profile other(TradeSettingsPath());
        other.SetInt("OTHER", "QDJM", 2300);
        other.SetInt("OTHER", "QDTAB", 1011);
        other.SetText("OTHER", "QDJMNAME", "当日委托");
        ASSERT_TRUE(other.Save());
        Click("ok");
    });
    Click("tradeSettings");
    const Profile saved(TradeSettingsPath());
    EXPECT_EQ(saved.Int("Other", "QDJM"), 2300);
    EXPECT_EQ(saved.Int("Other", "QDTAB"), 1011);
    EXPECT_EQ(saved.Text("Other", "QDJMNAME"), "当日委托");
    EXPECT_EQ(saved.Int("Other", "AUTOCHANGEGNFACE"), int(g_tradeSettings.followFunctionGroup));
}

// While another program holds the folder, OK is refused with the reason after a short wait, and what the user chose is
// in effect for the run: the dialog shows it again, and the next OK that can save writes it.
TEST_F(TradeWindowTest, SettingsThatCannotBeSavedSayWhyAndHoldForTheRun)
{
    Open();
    const bool follow = g_tradeSettings.followFunctionGroup;
    const auto change = [&](bool shown) {
        return [&, shown](QWidget&) {
            ShowSettingsPage(3);
            EXPECT_EQ(Get<QCheckBox>("followFolder").isChecked(), shown);
            if (shown == follow)
                Click("followFolder");
            Click("ok");
        };
    };
    {
        const WhenShown dialog("交易系统设置", change(follow));
        const HeldFolder held(QFileInfo(TradeSettingsPath()).absolutePath());
        Answer("设置文件写入失败,这些设置只在本次运行中有效!\n另一个程序正在写入这个文件夹");
        Click("tradeSettings");
        EXPECT_EQ(held.Waits(), 1);
    }
    EXPECT_EQ(g_tradeSettings.followFunctionGroup, !follow);
    EXPECT_EQ(Profile(TradeSettingsPath()).Int("Other", "AUTOCHANGEGNFACE", -1), -1);

    const WhenShown again("交易系统设置", change(!follow));
    Click("tradeSettings");
    EXPECT_EQ(Profile(TradeSettingsPath()).Int("Other", "AUTOCHANGEGNFACE", -1), int(!follow));
    EXPECT_EQ(g_tradeSettings.followFunctionGroup, !follow);
}

// A number that a field does not take stays as typed, and OK refuses it in the standard words, on the field's page,
// until it is mended: "1000.5" never becomes a maximum of 10005, nor "1.5" a base of 15.
TEST_F(TradeWindowTest, SettingsKeepAMisfitAndRefuseItWhole)
{
    Open();
    const trade_settings before = g_tradeSettings;
    const struct {
        int page;
        const char* field;
        const char* typed;
        const char* refusal;
        const char* mended;
    } cases[] = {{0, "lockTime", "1.5", "闲置: 请输入一个整数。", "15"},
                 {1, "maxQuantity", "1000.5", "请输入一个整数。", "1000"},
                 {1, "buyUp", "2.5.1", "请输入一个数字。", "2.5"},
                 {2, "stockBase", "1.5", "股票基量: 请输入一个在 1 和 100 之间的整数。", "2"},
                 {2, "bondBase", "1500", "债券基量: 请输入一个在 1 和 999 之间的整数。", "999"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.field);
        const WhenShown dialog("交易系统设置", [&](QWidget&) {
            ShowSettingsPage(each.page);
            if (each.page == 1)
                Get<QCheckBox>("limitOrders").setChecked(true);
            if (each.page == 2)
                for (const char* check : {"stockSplitting", "bondSplitting"})
                    Get<QCheckBox>(check).setChecked(true);
            Type(each.field, each.typed);
            ShowSettingsPage(3);
            Answer(each.refusal);
            Click("ok");
            EXPECT_EQ(Get<QListWidget>("settingsPages").currentRow(), each.page);
            EXPECT_EQ(Get<QLineEdit>(each.field).text(), each.typed);
            EXPECT_EQ(Get<QLineEdit>(each.field).selectedText(), each.typed);
            Click("cancel");
        });
        Click("tradeSettings");
        EXPECT_TRUE(dialog.Done());
        EXPECT_EQ(g_tradeSettings.maxQuantity, before.maxQuantity);
        EXPECT_EQ(g_tradeSettings.idleLock, before.idleLock);
        EXPECT_EQ(g_tradeSettings.stockSplitting.baseVolume, before.stockSplitting.baseVolume);
    }

    // Mended, each is taken as typed, or bounded as before.
    const WhenShown dialog("交易系统设置", [&](QWidget&) {
        ShowSettingsPage(1);
        Get<QCheckBox>("limitOrders").setChecked(true);
        ShowSettingsPage(2);
        for (const char* check : {"stockSplitting", "bondSplitting"})
            Get<QCheckBox>(check).setChecked(true);
        for (const auto& each : cases) {
            ShowSettingsPage(each.page);
            Type(each.field, each.mended);
        }
        Click("ok");
    });
    Click("tradeSettings");
    EXPECT_EQ(g_tradeSettings.maxQuantity, 1000);
    EXPECT_EQ(g_tradeSettings.idleLock, 15min);
    EXPECT_EQ(g_tradeSettings.buyUpPercent, 2.5);
    EXPECT_EQ(g_tradeSettings.stockSplitting.baseVolume, 2);
    EXPECT_EQ(g_tradeSettings.bondSplitting.baseVolume, 999);
}

TEST_F(TradeWindowTest, BrokersAddressesAreEncodedAndOnlyOfTheWeb)
{
    SetIni(BrokerConfigPath(), "GPDiagnose", "URL", "http://localhost/stock?code=xxxxx");
    SetIni(BrokerConfigPath(), "ZHDiagnose", "URL", "https://localhost/?who=@@@@@@@@");
    SetIni(BrokerConfigPath(), "WTURL", "URLNum", "1");
    SetIni(BrokerConfigPath(), "WTURL", "URLName01", "资讯");
    SetIni(BrokerConfigPath(), "WTURL", "URL01", "file:///etc/passwd");
    Open(false);
    ChooseFolder(int(BuildFolders().size()) - 1);
    ChooseFunction("个股评价");
    TypeKeys("6&x=1#99");
    Press(Qt::Key_Return);
    Screenshot(Host(), "trade_code_prompt");
    ChooseFunction("帐户评价");
    Answer("网址无效");
    ChooseFunction("资讯");

    ASSERT_EQ(hostEvents.size(), 2u);
    EXPECT_EQ(hostEvents[0].text, "http://localhost/stock?code=6%26x%3D1%23");
    EXPECT_EQ(hostEvents[1].text, "https://localhost/?who=10000001");
    EXPECT_EQ(TitleText(), "个股评价");
}

// The shell shows both diagnoses in a pane of its own, as its other web pages; a pane without its browser says so, and
// says too when the system has none either.
TEST_F(TradeWindowTest, TheShellShowsTheDiagnosesInItsOwnPane)
{
    SetIni(BrokerConfigPath(), "GPDiagnose", "URL", "http://localhost/stock?code=xxxxx");
    SetIni(BrokerConfigPath(), "ZHDiagnose", "URL", "https://localhost/?who=@@@@@@@@");
    SetWebModule(TestDirectory() + "missing.so");
    Open();
    SetDesktopHandler([](const DesktopRequest& request) { return request.kind != DesktopRequest::Browse; });
    for (const char* variable : {"BROWSER", "DEFAULT_BROWSER", "SNAP"})
        qunsetenv(variable);
    qputenv("PATH", "");
    ChooseFolder(int(BuildFolders().size()) - 1);
    ChooseFunction("帐户评价");
    ASSERT_TRUE(Page().findChild<WebPane*>());
    WebPane& account = *Page().findChild<WebPane*>();
    EXPECT_EQ(account.Address().toString(), "https://localhost/?who=10000001");
    EXPECT_EQ(TitleText(), "帐户评价");
    Click("openInBrowser", &Page());
    EXPECT_EQ(account.Notice(), "没有打开 https://localhost/?who=10000001:系统没有可用的浏览器.");

    ChooseFunction("个股评价");
    Type("code", "600000");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Page().findChild<WebPane*>());
    WebPane& stock = *Page().findChild<WebPane*>();
    EXPECT_TRUE(stock.isVisible());
    EXPECT_EQ(stock.Address().toString(), "http://localhost/stock?code=600000");
    Screenshot(Host(), "trade_stock_diagnosis");
    EXPECT_TRUE(hostEvents.empty());
    EXPECT_TRUE(DesktopRequests().empty());
}

} // namespace
