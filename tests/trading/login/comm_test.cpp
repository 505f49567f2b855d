#include "login_dlg_fixture.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "practice/quote/quote_server.h"
#include "trading/login/comm/comm_settings_dlg.h"
#include "trading/session/settings/host_list.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>

using namespace practice;
using namespace std::chrono_literals;

namespace {

using CommSettings = LoginDialog;

TEST_F(CommSettings, CentresAreAddedChangedAndDeletedAndTheLoginUsesTheChosenOne)
{
    ListCentres({1, 2, 3});
    Open();
    WhenShown settings("通讯设置", [&](QWidget& window) {
        auto& centres = Get<QComboBox>("centre");
        Choose("centre", "模拟交易中心3");
        Answer("确定要删除交易中心 模拟交易中心3 吗?");
        Click("delete");
        EXPECT_EQ(centres.currentIndex(), 0);
        Answer("模拟交易中心1");
        Click("delete");

        WhenShown add("增加交易中心", [](QWidget& edit) {
            Click("ok");
            EXPECT_EQ(Get<QLabel>("status").text(), "请输入交易中心名称");
            TypeKeys("新中心");
            Click("ok");
            EXPECT_EQ(Get<QLabel>("status").text(), "请输入交易中心IP地址.");
            TypeKeys("127.0.0.1x");
            Click("ok");
            EXPECT_EQ(Get<QLabel>("status").text(), "IP地址: 请输入有效的内容。");
            Type("address", "127.0.0.1");
            // A port is kept as typed and refused whole, never read as the number that its digits make.
            for (const char* misfit : {"9x9999", "70000"}) {
                Type("port", misfit);
                EXPECT_EQ(Get<QLineEdit>("port").text(), QString(misfit).left(5));
                Click("ok");
                EXPECT_EQ(Get<QLabel>("status").text(), "端口: 请输入一个在 0 和 65535 之间的整数。");
            }
            Type("port", "9999");
            Screenshot(edit, "trade_centre_edit");
            Press(Qt::Key_Return);
        });
        Click("add");
        WhenShown change("修改交易中心", [&](QWidget&) {
            Type("port", QString::number(Centre().Port()));
            Click("ok");
        });
        Click("change");
        EXPECT_EQ(centres.currentText(), "新中心");
        Click("searchAtLogin");
        Screenshot(window, "trade_comm_settings");
        Click("ok");
    });
    Click("commSettings");

    const Profile file(g_connectCfgPath);
    EXPECT_EQ(file.Int("WTHOST", "HostNum"), 2);
    EXPECT_EQ(file.Int("WTHOST", "PrimaryHost"), 1);
    EXPECT_EQ(file.Text("WTHOST", "HostName01"), "模拟交易中心2");
    EXPECT_EQ(file.Text("WTHOST", "IPAddress03"), "");
    EXPECT_EQ(Profile(SysCommPath()).Text("Other", "WT_AutoNLB"), "0");
    EXPECT_TRUE(Submit());
}

TEST_F(CommSettings, ProxyAndRelayAreSavedWithThePasswordProtected)
{
    Profile relays(g_connectCfgPath);
    relays.SetInt("KQVPROXY", "HasKqvProxy", 1);
    WriteRelayHosts(relays, {{"北方", "127.0.0.1"}, {"", "127.0.0.2"}});
    ASSERT_TRUE(relays.Save());
    PrepareTradeLogin();
    CCommSettingsDlg dialog(nullptr);
    ShowAndActivate(dialog);
    EXPECT_FALSE(Get("proxyAddress").isEnabled());
    Click("useProxy");
    Click("socks4");
    EXPECT_FALSE(Get("proxyUser").isEnabled());
    Click("socks5");
    Type("proxyAddress", "proxy.example");
    Type("proxyPassword", "heron42");
    // A port that is no port is refused by its caption, and the settings stay open.
    Type("proxyPort", "70000");
    Answer("端口: 请输入一个在 0 和 65535 之间的整数。");
    Click("ok");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Get<QLineEdit>("proxyPort").selectedText(), "70000");
    Type("proxyPort", "1080");

    Answer("确定使用吗?", Button::Cancel);
    Click("useRelay");
    EXPECT_FALSE(Get<QCheckBox>("useRelay").isChecked());
    Answer("确定使用吗?");
    QTimer::singleShot(0, [] {
        auto* choice = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* list = choice->findChild<QListWidget*>();
        EXPECT_EQ(list->item(1)->text(), "127.0.0.2");
        list->setCurrentRow(1);
        choice->accept();
    });
    Click("useRelay");
    {
        FullDisk full;
        Answer("保存通讯设置失败!");
        Click("ok");
    }
    Click("ok");

    EXPECT_FALSE(ReadFile(UserCommPath()).value().contains("heron42"));
    PrepareTradeLogin();
    EXPECT_TRUE(g_tradeProxy.hasProxy && g_tradeProxy.useRelay && g_tradeProxy.kind == ProxyKind::Socks5);
    EXPECT_EQ(g_tradeProxy.password, "heron42");
    EXPECT_EQ(g_tradeProxy.primaryRelay, 1);
}

// OK's save waits for a folder that another program holds a moment: the events of the wait may close the dialog or
// delete it, and what it showed is in effect and saved all the same.
TEST_F(CommSettings, SettingsAreSavedWhateverBecomesOfTheDialogDuringTheWait)
{
    ListCentres({1, 2});
    PrepareTradeLogin();
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "closed");
        auto* dialog = new CCommSettingsDlg(nullptr);
        const QPointer alive(dialog);
        ShowAndActivate(*dialog);
        const int centre = deleted ? 0 : 1;
        Choose("centre", Format("模拟交易中心%d", centre + 1));
        Click("searchAtLogin");
        const bool search = Get<QCheckBox>("searchAtLogin").isChecked();
        {
            HeldFolder held(QFileInfo(g_connectCfgPath).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { deleted ? delete dialog : (void)dialog->close(); });
            dialog->accept();
            EXPECT_EQ(held.Waits(), 1);
        }
        EXPECT_EQ(bool(alive), !deleted);
        delete alive.data();
        EXPECT_EQ(Profile(g_connectCfgPath).Int("WTHOST", "PrimaryHost"), centre);
        EXPECT_EQ(Profile(SysCommPath()).Int("Other", "WT_AutoNLB"), int(search));
    }
}

TEST_F(CommSettings, TheManualSearchSelectsTheCentreThatAnswers)
{
    ListCentres({1, Centre().Port()});
    SetIni(SysCommPath(), "Other", "WT_ManualNLB", "1");
    PrepareTradeLogin();
    CCommSettingsDlg dialog(nullptr);
    ShowAndActivate(dialog);
    Click("search");
    EXPECT_FALSE(Get("delete").isEnabled());
    ASSERT_TRUE(Eventually([] {
        Clock::Advance(10ms);
        return Get("search").isEnabled();
    }));
    EXPECT_EQ(Get<QComboBox>("centre").currentIndex(), 1);
    EXPECT_FALSE(Get<QCheckBox>("searchAtLogin").isChecked());

    g_tradeHosts.hosts.resize(trade_host_list::kMaxHosts);
    Answer("交易中心太多");
    Click("add");
}

class UpdateCheck : public LoginDialog {
protected:
    UpdateCheck()
    {
        EXPECT_TRUE(quotes.Start());
        SetIni(g_connectCfgPath, "HQHOST", "Port01", QString::number(quotes.Port()));
        SetIni(g_connectCfgPath, "OTHER", "TRADEAUTOUP", "1");
        SaveFile(g_tradeHomeDir + "renewex", "");
    }

    QuoteServer quotes{Market()};
};

TEST_F(UpdateCheck, OnlyAStartedOrForcedUpgradeEndsTheLogin)
{
    const struct {
        const char* path;
        bool forced;
        Button choice;
        QStringList notices;
        bool closes;
    } cases[] = {
        {"a/b.exe", false, Button::No, {}, false},
        {"a/b.exe", true, Button::No, {"您必须升级才能继续使用本系统"}, true},
        {"a/b&c.exe", false, Button::Yes, {"启动升级程序失败!"}, false},
        {"..\\b", true, Button::Yes, {"启动升级程序失败!", "您必须升级"}, true},
        {"files/full_6.10.exe", false, Button::Yes, {}, true},
    };
    for (const auto& [path, forced, choice, notices, closes] : cases) {
        quotes.Settings().upgrade = {6.5f, forced, path};
        Answer("发现了新版本[6.500000]", choice);
        for (const QString& notice : notices)
            Answer(notice);
        PrepareTradeLogin();
        CLoginDlg dialog(LoginPurpose::FirstAccount, 0, nullptr);
        dialog.show();
        ASSERT_TRUE(Eventually(AllAnswered));
        EXPECT_EQ(dialog.isHidden(), closes) << path;
    }
    ASSERT_EQ(DesktopRequests().size(), 1u);
    EXPECT_EQ(DesktopRequests()[0].arguments, QStringList{"update/full_6.10.zip&kqvw&5.58"});
    const ReceivedRequest request = quotes.Received(4059).at(0);
    EXPECT_TRUE(request.body.endsWith(ByteWriter().F32(5.58f).U8(1).Zeros(14).Take()));
}

TEST_F(UpdateCheck, OnlyTheUsersOwnCheckTellsWhyThereIsNoUpdate)
{
    Open();
    ASSERT_TRUE(Eventually([&] { return !quotes.Received(4059).empty() && quotes.ConnectionCount() == 0; }));
    const auto expectResult = [&](const QString& text, std::chrono::milliseconds pace = 0ms) {
        Answer(text);
        ChooseHelp("在线升级");
        EXPECT_TRUE(Eventually([&] {
            Clock::Advance(pace);
            return AllAnswered();
        })) << text;
    };
    quotes.Settings().upgrade = {0.0005f};
    expectResult("已是最新版本,无需升级!");
    quotes.Settings().versionRefusal = "版本已停用";
    expectResult("版本已停用");
    quotes.Inject(Fault::DropHalfway);
    expectResult("接收数据失败!");
    quotes.Inject(Fault::Silence);
    expectResult("接收数据失败!", 1s);
    RemoveFile(g_tradeHomeDir + "mainver.cfg");
    expectResult("本地配置文件有误,不能检测升级信息");
    EXPECT_EQ(ReadUpdateAnswer(QByteArray(178, 1)).text, "接收数据失败!");
}

} // namespace
