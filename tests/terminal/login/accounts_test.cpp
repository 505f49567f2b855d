#include "connect_fixture.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/user_store.h"
#include "terminal/core/common/directories.h"
#include "terminal/login/accounts/account_dialogs.h"
#include "terminal/login/accounts/trade_verifier.h"
#include "terminal/quote_session/login/trade_verification.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

namespace {

class Accounts : public ConnectTest {
protected:
    auto& Users() { return Servers().Users().Users(); }

    static void ProveAccount(QWidget& window)
    {
        Choose("accountType", "资金帐号");
        Answer("请输入资金帐号!");
        ClickButton("校验");
        Type("account", "10000001");
        Type("tradePassword", "135790");
        Screenshot(window, "trade_account");
        ClickButton("校验");
    }

    static bool IsOnDisk(const QByteArray& secret)
    {
        for (QDirIterator files(TestDirectory() + "..", QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
            if (ReadFile(files.next()).value_or(QByteArray()).contains(secret))
                return true;
        return false;
    }

    // Only there to be found: tests start no programs.
    static void InstallProgram(const QString& name)
    {
        SaveFile(HomePath(name), "#!/bin/sh\n");
        QFile::setPermissions(HomePath(name), QFile::ReadOwner | QFile::ExeOwner);
    }

    static uint32_t EndpointOfStartedProgram()
    {
        return QString(DesktopRequests().back().arguments.back()).remove("-V").toUInt(nullptr, 16);
    }
};

TEST_F(Accounts, UserRegistersLogsInIsRememberedAndChangesHisPassword)
{
    ConnectResult result = Run([] {
        Choose("loginType", "注册用户");
        const WhenShown account("进行交易验证", ProveAccount);
        const WhenShown signUp("填写注册信息", [](QWidget& window) {
            Type("newUser", "张三");
            Type("newPassword", "first-secret");
            Answer("两次密码输入不一致!");
            ClickButton("注册");
            Type("confirmation", "first-secret");
            Screenshot(window, "sign_up");
            ClickButton("注册");
        });
        Answer("新用户注册成功");
        Open("register", "注册新用户", [](QWidget& window) {
            Screenshot(window, "register");
            ClickButton("开始注册");
        });
        Click("savePassword");
        Screenshot(*FindWindow("connectDialog"), "connect_registered");
        Connect();
    });
    ASSERT_EQ(result, ConnectResult::Online);
    EXPECT_EQ(g_sessionUser, "张三");
    EXPECT_FALSE(g_isGuest);
    EXPECT_EQ(Quotes().ReceivedCodes().front(), 12);
    EXPECT_FALSE(IsOnDisk("first-secret"));

    g_sessionPassword.clear();
    EXPECT_EQ(RunConnectDialog(ConnectMode::FirstLoginAtOnce), ConnectResult::Online);

    CChangeUserPasswordDlg change(CChangeUserPasswordDlg::Mode::Change);
    ShowAndActivate(change);
    Type("oldPassword", "first-secret");
    Type("newPassword", "second");
    Type("confirmation", "second");
    Screenshot(change, "change_password");
    Answer("修改密码成功");
    ClickButton("修改");
    EXPECT_EQ(Users().at("张三").password, "second");
    EXPECT_EQ(ReadRememberedPassword(), "second");

    CChangeUserPasswordDlg removal(CChangeUserPasswordDlg::Mode::Delete);
    ShowAndActivate(removal);
    Type("oldPassword", "second");
    Screenshot(removal, "delete_user");
    Answer("你确定删除当前用户'张三'吗？");
    Answer("成功删除");
    ClickButton("删除用户");
    EXPECT_TRUE(Users().empty());
    EXPECT_EQ(ReadRememberedPassword(), "");
}

// Registering is offered whatever login is chosen; the new user waits for the registered login.
TEST_F(Accounts, AUserRegisteredWhileBrowsingIsTheOneThatLogsInAsRegistered)
{
    ConnectResult result = Run([] {
        Choose("loginType", "浏览用户");
        const WhenShown account("进行交易验证", ProveAccount);
        const WhenShown signUp("填写注册信息", [](QWidget&) {
            Type("newUser", "李四");
            Type("newPassword", "his-secret");
            Type("confirmation", "his-secret");
            ClickButton("注册");
        });
        Answer("新用户注册成功");
        Open("register", "注册新用户", [](QWidget&) { ClickButton("开始注册"); });
        EXPECT_EQ(Get<QLineEdit>("user").text(), "GUEST");
        Choose("loginType", "注册用户");
        EXPECT_EQ(Get<QLineEdit>("user").text(), "李四");
        Connect();
    });
    ASSERT_EQ(result, ConnectResult::Online);
    EXPECT_EQ(g_sessionUser, "李四");
    EXPECT_FALSE(g_isGuest);
}

TEST_F(Accounts, RememberedPasswordOfTheOlderFormIsReadAndADamagedOneIsNot)
{
    const QString key = "ZARevi/RJinenpKorvane标准版";
    SetUserValue(key, QByteArray("bcd"));
    EXPECT_EQ(ReadRememberedPassword(), "abc");
    SaveRememberedPassword("abc");
    SetUserValue(key, UserValue(key).toByteArray().chopped(8));
    EXPECT_EQ(ReadRememberedPassword(), "");

    // Without a key to seal it with, a new password is not kept, and the older form goes too.
    SetUserValue(key, QByteArray("bcd"));
    const QString keyFile = qEnvironmentVariable("XDG_CONFIG_HOME") + "/kqv/user.key";
    ASSERT_TRUE(QFile::remove(keyFile) && QDir().mkdir(keyFile));
    SaveRememberedPassword("xyz");
    EXPECT_EQ(ReadRememberedPassword(), "");
    EXPECT_TRUE(UserValue(key).toByteArray().isEmpty());
}

TEST_F(Accounts, RefusedUserMayBrowse)
{
    const ConnectResult result = Run([] {
        Choose("loginType", "注册用户");
        Type("user", "nobody");
        Answer("注册用户方式检验失败,\n您是否想以浏览用户方式进入系统?", Button::No);
        ConnectAndWait();
        EXPECT_EQ(Status(), "用户名或密码错误");
        Answer("检验失败", Button::Yes);
        Connect();
    });
    EXPECT_EQ(result, ConnectResult::Online);
    EXPECT_EQ(g_sessionUser, "GUEST");
    EXPECT_EQ(g_loginType, LoginType::Browse);
}

TEST_F(Accounts, TradingAccountLogsInAsOneOfItsUsersOrAsGuest)
{
    const auto logIn = [] {
        const WhenShown account("进行交易验证", ProveAccount);
        const ConnectResult result = Run([] {
            Choose("loginType", "交易用户");
            Connect();
        });
        EXPECT_EQ(result, ConnectResult::Online);
    };
    logIn();
    EXPECT_TRUE(g_isGuest);

    Users()["li"] = Users()["wang"] = {.password = "pw", .account = "10000001", .level = 3};
    const WhenShown choice("选择您使用的登录用户", [](QWidget& window) {
        Press(Qt::Key_Down);
        Screenshot(window, "choose_user");
        ClickButton("选择");
    });
    logIn();
    EXPECT_EQ(std::tuple(g_sessionUser, g_isGuest, g_userLevel), std::tuple(QString("wang"), false, 3));
}

// The trading account's OK saves the branch, which waits for a folder that another program holds a moment: a dialog
// closed during the wait asks for nothing more and is not accepted, one deleted uses nothing of itself, and the branch
// is saved all the same.
TEST_F(Accounts, TheTradingAccountsBranchIsSavedWhateverBecomesOfItsDialogDuringTheWait)
{
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "closed");
        Profile branches(HomePath("userhost.cfg"));
        branches.SetInt("YYBInfo", "YYBNum", 2);
        branches.SetText("YYBInfo", "YYBINFO_ID01", "8");
        branches.SetText("YYBInfo", "YYBINFO_STR01", "第一营业部");
        branches.SetText("YYBInfo", "YYBINFO_ID02", "9");
        branches.SetText("YYBInfo", "YYBINFO_STR02", "第二营业部");
        branches.SetInt("YYBInfo", "PrimaryYYB", 0);
        ASSERT_TRUE(branches.Save());
        auto* dialog = new CTradeAccountDlg(CTradeAccountDlg::Purpose::Login);
        const QPointer alive(dialog);
        ShowAndActivate(*dialog);
        Choose("branch", "第二营业部");
        Type("account", "10000001");
        Type("tradePassword", "135790");
        {
            HeldFolder held(QFileInfo(HomePath("userhost.cfg")).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { deleted ? delete dialog : (void)dialog->close(); });
            ClickButton("校验");
            EXPECT_EQ(held.Waits(), 1);
        }
        EXPECT_EQ(bool(alive), !deleted);
        if (alive) {
            EXPECT_NE(alive->result(), QDialog::Accepted);
        }
        delete alive.data();
        EXPECT_EQ(Profile(HomePath("userhost.cfg")).Int("YYBInfo", "PrimaryYYB"), 1);
    }
}

TEST_F(Accounts, ShellsReportConnectsAgainAndIsRemembered)
{
    Quotes().Settings().demandsVerification = true;
    const ConnectResult result = Run([] {
        Answer("您必须通过委托认证", Button::Yes);
        Answer("不能发现交易模块!");
        ConnectAndWait();
        InstallProgram("ordex");
        Answer("您必须通过委托认证", Button::Yes);
        ConnectAndWait();
        Endpoint::SendCopyData(EndpointOfStartedProgram(), 1, QByteArray("SUCCESS LOGIN", 14));
    });
    EXPECT_EQ(result, ConnectResult::Online);
    EXPECT_EQ(Quotes().Received(12).size(), 1U);

    g_tradeVerified = false;
    EXPECT_EQ(Run(Connect), ConnectResult::Online);
}

TEST_F(Accounts, OnlyTheAwaitedReportOfAServedBranchPasses)
{
    Configure("UserHost", "WtUserVerifyStyle", "3");
    Configure("EXTERN", "WTPATH", "broker.exe");
    InstallProgram("broker");
    CTradeVerifier verifier(nullptr);
    verifier.Start({"7", "8"});
    const auto report = [](const QByteArray& branch, int size) {
        const QByteArray data = "12345SignHost=" + branch + "\r\n";
        Endpoint::SendCopyData(EndpointOfStartedProgram(), 1, data.leftJustified(size, '\0'));
    };

    EXPECT_EQ(verifier.ProcessMsg(1246, MsgParam("account"), 0), 0);
    EXPECT_EQ(verifier.ProcessMsg(1245, 1,
                                  MsgParam("x\0"
                                           "7")),
              0);
    Endpoint::SendCopyData(EndpointOfStartedProgram(), 1, "SUCCESS LOGIN");
    report("7", 100);
    Answer("该主站不提供对此营业部的行情服务!");
    report("9", 101);
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_FALSE(g_tradeVerified || IsTradeVerificationValid());

    report("8", 101);
    EXPECT_TRUE(Eventually([] { return g_tradeVerified && IsTradeVerificationValid(); }));
}

} // namespace
