#include "connect_fixture.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "practice/proxy/proxy_server.h"
#include "support/environment.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/login/hosts/comm_settings_dialog.h"
#include "terminal/login/hosts/speed_test_dialog.h"
#include "terminal/quote_session/startup.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTreeWidget>

#include <deque>

namespace {

using ConnectDialog = ConnectTest;

void GoOfflineByButton()
{
    ClickButton("脱机运行");
}

TEST_F(ConnectDialog, OfflineWorksOnceAGuestHasLoggedIn)
{
    EXPECT_EQ(Run(GoOfflineByButton), ConnectResult::Offline);
    Answer("不能脱机运行,必须先连接一次");
    EXPECT_FALSE(LoadMarketData());

    const ConnectResult result = Run([] {
        Screenshot(*FindWindow("V5.58"), "connect");
        EXPECT_FALSE(Get("user").isEnabled());
        ClickButton("传统风格");
        Connect();
        EXPECT_FALSE(Get("offline").isEnabled());
    });
    EXPECT_EQ(result, ConnectResult::Online);
    EXPECT_TRUE(g_isGuest && g_isOnline && LoadMarketData());
    EXPECT_EQ(Profile(UserPath("user.ini")).Int("Other", "SimpleMode"), 1);

    Quotes().Stop();
    EXPECT_EQ(Run(GoOfflineByButton), ConnectResult::Offline);
    ASSERT_TRUE(LoadMarketData());
    EXPECT_EQ(Record("600000")->Name(), "浦发银行");
}

// F1 opens the help page of the installation, and says so when it is gone.
TEST_F(ConnectDialog, F1OpensTheHelpPage)
{
    const ConnectResult result = Run([] {
        Press(Qt::Key_F1);
        ASSERT_EQ(DesktopRequests().size(), 1u);
        EXPECT_EQ(DesktopRequests()[0].kind, DesktopRequest::Open);
        EXPECT_EQ(DesktopRequests()[0].target, HomePath("kqvw.html"));

        ASSERT_TRUE(RemoveFile(HomePath("kqvw.html")));
        Answer("无法打开帮助文档");
        Press(Qt::Key_F1);
        EXPECT_EQ(DesktopRequests().size(), 1u);
        GoOfflineByButton();
    });
    EXPECT_EQ(result, ConnectResult::Offline);
}

// Enter in the form connects; Enter on another button presses that one.
TEST_F(ConnectDialog, EnterPressesTheButtonThatHasTheFocus)
{
    const ConnectResult result = Run([] {
        bool opened = false;
        {
            const WhenShown settings("通讯设置", [&](QWidget&) {
                opened = true;
                ClickButton("取消");
            });
            Get("commSettings").setFocus();
            Press(Qt::Key_Return);
        }
        EXPECT_TRUE(opened);
        Get("password").setFocus();
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(result, ConnectResult::Online);
}

TEST_F(ConnectDialog, DeadHostIsListedLastAndTheNextIsOffered)
{
    Quotes().Stop();
    const ConnectResult result = Run([] {
        Open("speedTest", "主站测速", [](QWidget& window) {
            const auto& list = Get<QTreeWidget>("hostSpeeds");
            ASSERT_TRUE(Eventually([&list] { return list.topLevelItem(0)->text(2) == "45"; }));
            EXPECT_EQ(list.topLevelItem(1)->text(0), "模拟行情主站一");
            EXPECT_EQ(list.topLevelItem(1)->text(1), "连接失败");
            Screenshot(window, "speed_test");
            ClickButton("返回");
        });
        Answer("是否尝试连接另一行情主站:\n模拟行情主站二", Button::Cancel);
        ConnectAndWait();
        EXPECT_THAT(Status().toStdString(), testing::HasSubstr("不能连接"));
        Answer("是否尝试连接另一行情主站:");
        Connect();
    });
    EXPECT_EQ(result, ConnectResult::Online);
    EXPECT_EQ(Profile(ConnectConfigPath()).Int("HQHOST", "PrimaryHost"), 1);
}

TEST(SpeedTest, WithoutHostsTheTestEndsAtOnce)
{
    const host_list hosts = std::exchange(g_quoteHosts, {});
    {
        CSpeedTestDlg dialog;
        dialog.show();
        QCoreApplication::processEvents();
        const auto& retest = Get<QPushButton>("retest", &dialog);
        EXPECT_EQ(retest.text(), "重新测试");
        EXPECT_TRUE(retest.isEnabled());
        const QHeaderView& header = *Get<QTreeWidget>("hostSpeeds", &dialog).header();
        for (const auto& [column, width] : {std::pair{0, 160}, {1, 85}, {2, 85}, {3, 65}}) {
            // The widths of the list, unless its font needs more room for a title.
            const int title =
                header.fontMetrics().horizontalAdvance(header.model()->headerData(column, Qt::Horizontal).toString()) +
                2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin);
            EXPECT_EQ(header.sectionSize(column), std::max(width, title)) << column;
        }
    }
    g_quoteHosts = hosts;
}

TEST_F(ConnectDialog, FastestHostIsSoughtUnlessTheUserPickedOne)
{
    Quotes().Inject(practice::Fault::Silence, 21);
    Run([] {
        Click("fastestHost");
        EXPECT_FALSE(Get("host").isEnabled());
        Connect();
    });
    EXPECT_EQ(g_quoteHosts.primary, 1);

    Quotes().ClearFaults();
    const ConnectResult result = Run([this] {
        Open("speedTest", "主站测速", [this](QWidget&) {
            ASSERT_TRUE(Eventually([] { return Get<QTreeWidget>("hostSpeeds").topLevelItem(0)->text(2) == "20"; }));
            Quotes().ForgetReceived();
            ClickButton("使用所选");
        });
    });
    EXPECT_EQ(result, ConnectResult::Online);
    EXPECT_EQ(g_quoteHosts.primary, 0);
    EXPECT_TRUE(Quotes().Received(21).empty());
}

TEST_F(ConnectDialog, AutomaticLoginShowsTheSplashUntilItEnds)
{
    Configure("Other", "AutoLogo", "1");
    Configure("Other", "AutoConnectIn", "1");
    Quotes().Inject(practice::Fault::Hold, 13);
    const WhenShown splash("splash", [this](QWidget& window) {
        Screenshot(window, "splash");
        ASSERT_TRUE(Eventually([this] { return !Quotes().Received(13).empty(); }));
        Quotes().ReleaseHeld();
    });
    EXPECT_EQ(RunConnectDialog(ConnectMode::FirstLogin), ConnectResult::Online);
    EXPECT_FALSE(FindWindow("splash"));
}

TEST_F(ConnectDialog, CancelEndsATransferAndSparesARunningConnection)
{
    Quotes().Inject(practice::Fault::Silence, 16, 1, 1);
    ConnectResult result = Run([this] {
        Connect();
        ASSERT_TRUE(Eventually([this] { return Quotes().Received(16).size() == 2; }));
        Screenshot(*FindWindow("connectDialog"), "connect_transfer");
        ClickButton("取消");
    });
    EXPECT_EQ(result, ConnectResult::Cancelled);
    EXPECT_FALSE(g_quoteConn->IsConnected() || FileExists(CodeTablePath(MARKET_SZ)));

    Configure("Other", "CanUsedConnectEver", "1");
    g_reconnectRequested = true;
    EXPECT_EQ(RunConnectDialog(ConnectMode::Relogin), ConnectResult::Online);
    result = Run(
        [] {
            EXPECT_FALSE(Get("offline").isEnabled() || Get("loginType").isEnabled() || FindWidget("register"));
            Screenshot(*FindWindow("connectDialog"), "connect_again");
            Choose("host", "主站二");
            ClickButton("取消");
        },
        ConnectMode::Relogin);
    EXPECT_EQ(result, ConnectResult::Cancelled);
    EXPECT_TRUE(g_isOnline && g_quoteConn->IsConnected());
    EXPECT_EQ(g_quoteHosts.primary, 0);
}

// Cancelling the first dialog keeps the remembered user for the next start.
TEST_F(ConnectDialog, CancelKeepsTheRememberedUser)
{
    Configure("USER", "UserName", "newbie");
    EXPECT_EQ(Run([] { ClickButton("取消"); }), ConnectResult::Cancelled);
    EXPECT_EQ(Profile(ConnectConfigPath()).Text("USER", "UserName"), "newbie");
    Run([] {
        EXPECT_EQ(Get<QLineEdit>("user").text(), "newbie");
        ClickButton("取消");
    });
}

// A user who only cancels or logs in as a guest leaves every laid-out default unwritten, so that the next package's
// defaults replace them.
TEST_F(ConnectDialog, CancelAndAGuestsLoginLeaveTheDefaultsAsTheyWere)
{
    QHash<QString, QByteArray> laidOut;
    std::deque<HeldFile> held;
    const QString defaults = BuiltFile("../installation") + u'/';
    for (QDirIterator file(defaults, QDir::Files, QDirIterator::Subdirectories); file.hasNext();) {
        const QString name = file.next().mid(defaults.size());
        laidOut[name] = ReadFile(name).value_or("missing");
        ASSERT_TRUE(held.emplace_back(name).Held()) << name;
    }
    ASSERT_TRUE(laidOut.contains("connect.cfg") && laidOut.contains("T0002/syscomm.ini"));
    const auto unchanged = [&laidOut, &held] {
        for (const auto& [name, bytes] : laidOut.asKeyValueRange())
            EXPECT_EQ(ReadFile(name).value_or("missing"), bytes) << name;
        for (const HeldFile& file : held)
            EXPECT_TRUE(file.Same());
    };

    EXPECT_EQ(Run([] { ClickButton("取消"); }), ConnectResult::Cancelled);
    unchanged();
    EXPECT_EQ(Run(Connect), ConnectResult::Online);
    unchanged();
}

TEST_F(ConnectDialog, LogsInThroughEveryProxyAndKeepsItsPort)
{
    practice::ProxyServer proxy;
    ASSERT_TRUE(proxy.Listen());
    for (const QString kind : {"SOCK4协议", "SOCK5协议", "HTTP代理"}) {
        SCOPED_TRACE(kind.toStdString());
        const qsizetype greetings = proxy.Greetings().size();
        const ConnectResult result = Run([&] {
            Open("commSettings", "通讯设置", [&](QWidget& window) {
                Get<QGroupBox>("useProxy").setChecked(true);
                ClickButton(kind);
                EXPECT_EQ(Get<QSpinBox>("proxyPort").value(), kind.startsWith("HTTP") ? 80 : 1080);
                EXPECT_EQ(Get("proxyUser").isEnabled(), kind != "SOCK4协议");
                Type("proxyAddress", "127.0.0.1");
                Type("proxyPort", QString::number(proxy.Port()));
                Answer("通过代理连接成功");
                ClickButton("测试代理");
                Screenshot(window, "comm_settings");
                ClickButton("确定");
            });
            Open("commSettings", "通讯设置", [&](QWidget&) {
                EXPECT_EQ(Get<QSpinBox>("proxyPort").value(), proxy.Port());
                ClickButton("确定");
            });
            Connect();
        });
        EXPECT_EQ(result, ConnectResult::Online);
        EXPECT_GE(proxy.Greetings().size(), greetings + 3); // the test and both channels
    }
}

TEST_F(ConnectDialog, LogsInThroughTheChosenRelay)
{
    practice::ProxyServer relay;
    ASSERT_TRUE(relay.Listen());
    Configure("KQVPROXY", "HasKqvProxy", "1");
    Configure("KQVPROXY", "IP", "127.0.0.1");
    Configure("KQVPROXY", "Port", "1");
    Configure("KQVPROXY", "IP2", "127.0.0.1");
    Configure("KQVPROXY", "Port2", QString::number(relay.Port()));
    const ConnectResult result = Run([] {
        Open("commSettings", "通讯设置", [](QWidget&) {
            Answer("绿色代理通道");
            Open("useRelay", "请选择", [](QWidget&) { ClickButton("确定"); });
            Answer("通过代理不能连接");
            ClickButton("测试代理");
            Open("chooseRelay", "请选择", [](QWidget&) {
                Press(Qt::Key_Down);
                ClickButton("确定");
            });
            ClickButton("确定");
        });
        Connect();
    });
    EXPECT_EQ(result, ConnectResult::Online);
    EXPECT_FALSE(relay.Greetings().isEmpty());
}

TEST_F(ConnectDialog, HostsAreAddedAndDeletedOnlyByOk)
{
    const auto edit = [](const QString& button) {
        CCommSetDlg dialog;
        ShowAndActivate(dialog);
        Open("addHost", "添加主站", [](QWidget& window) {
            Type("hostAddress", "   ");
            Answer("主站地址不能为空!");
            ClickButton("确定");
            Type("hostAddress", " third.example ");
            Answer("主站名称不能为空!");
            ClickButton("确定");
            Type("hostName", "第三主站");
            Screenshot(window, "host_edit");
            ClickButton("确定");
        });
        for (const char* host : {"主站二", "主站一"}) {
            Choose("hosts", host);
            Answer("您确定删除该行情主站吗？");
            Click("deleteHost");
            EXPECT_EQ(Get<QComboBox>("hosts").currentText(), " 第三主站(third.example)");
        }
        Answer("最后一个主站，不能删除!");
        Click("deleteHost");
        ClickButton(button);
        LoadConnectConfig();
    };
    edit("取消");
    EXPECT_EQ(g_quoteHosts.Count(), 2);
    edit("确定");
    EXPECT_THAT(g_quoteHosts.hosts, testing::ElementsAre(host_entry{"第三主站", "third.example", 7709}));
}

// The host chosen in the connect dialog is written before the communication settings open, and stays when they are
// cancelled.
TEST_F(ConnectDialog, TheChosenHostIsKeptAcrossTheCommunicationSettings)
{
    const ConnectResult result = Run([] {
        Choose("host", "主站二");
        Open("commSettings", "通讯设置", [](QWidget&) {
            EXPECT_EQ(Profile(ConnectConfigPath()).Int("HQHOST", "PrimaryHost"), 1);
            EXPECT_EQ(Get<QComboBox>("hosts").currentText(), " 模拟行情主站二(127.0.0.1)");
            ClickButton("取消");
        });
        EXPECT_EQ(Status(), "通讯设置,就绪.");
        EXPECT_EQ(Get<QComboBox>("host").currentText(), "模拟行情主站二");
        ClickButton("取消");
    });
    EXPECT_EQ(result, ConnectResult::Cancelled);
    LoadConnectConfig();
    EXPECT_EQ(g_quoteHosts.primary, 1);
}

// While another program holds the folder, OK says why the communication settings were not saved; they are in effect
// for the run, the dialog opened again shows them, and its next OK that succeeds writes them.
TEST_F(ConnectDialog, CommunicationSettingsThatCannotBeSavedSayWhyAndStay)
{
    {
        const HeldFolder held(QFileInfo(ConnectConfigPath()).absolutePath());
        CCommSetDlg dialog;
        ShowAndActivate(dialog);
        Open("addHost", "添加主站", [](QWidget&) {
            Type("hostAddress", "third.example");
            Type("hostName", "第三主站");
            ClickButton("确定");
        });
        Answer("不能保存通讯设置!\n另一个程序正在写入这个文件夹");
        ClickButton("确定");
        EXPECT_EQ(held.Waits(), 1);
    }
    EXPECT_EQ(g_quoteHosts.Count(), 3);
    CCommSetDlg again;
    ShowAndActivate(again);
    EXPECT_EQ(Get<QComboBox>("hosts").count(), 3);
    ClickButton("确定");
    LoadConnectConfig();
    EXPECT_EQ(g_quoteHosts.Count(), 3);
}

// OK's wait for a folder that another program holds a moment lets the events run, which may close the dialog or delete
// it: what it showed is in effect and saved all the same.
TEST_F(ConnectDialog, CommunicationSettingsAreSavedWhateverBecomesOfTheDialogDuringTheWait)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "closed");
        auto* dialog = new CCommSetDlg;
        const QPointer alive(dialog);
        ShowAndActivate(*dialog);
        const QString host = deleted ? "fourth.example" : "third.example";
        Open("addHost", "添加主站", [&](QWidget&) {
            Type("hostAddress", host);
            Type("hostName", host);
            ClickButton("确定");
        });
        const bool nlb = g_settings.nlb;
        Click("fastestHost");
        {
            HeldFolder held(QFileInfo(UserPath("syscomm.ini")).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { deleted ? delete dialog : (void)dialog->close(); });
            dialog->accept();
            EXPECT_EQ(held.Waits(), 1);
        }
        EXPECT_EQ(bool(alive), !deleted);
        delete alive.data();
        EXPECT_EQ(Profile(UserPath("syscomm.ini")).Int("Other", "NLB", -1), int(!nlb));
        LoadConnectConfig();
        EXPECT_EQ(g_quoteHosts.Count(), deleted ? 4 : 3);
    }
}

} // namespace
