#include "libs/skin/soft_keyboard.h"
#include "login_dlg_fixture.h"
#include "platform/clock.h"
#include "platform/endpoint.h"
#include "platform/files.h"
#include "support/environment.h"
#include "trading/controls/safe_edit.h"
#include "trading/login/notice_dlg.h"
#include "trading/session/messages.h"
#include "trading/session/requests/order_requests.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScreen>

using namespace practice;
using namespace practice::centre;
using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

TEST_F(LoginDialog, SaysWhatIsMissingOrWrongAndThenLogsIn)
{
    Open();
    Screenshot(Dialog(), "trade_login");
    const auto expectRefusal = [&](const QString& status, const QString& input) {
        Click("ok");
        EXPECT_EQ(Status(), status);
        EXPECT_TRUE(Get(input).hasFocus()) << input;
    };
    expectRefusal("请输入资金帐号!", "account");
    TypeKeys("1000-0001");
    expectRefusal("请输入交易密码!", "password");
    TypeKeys("000000");
    expectRefusal("请输入验证码!", "verifyCode");
    TypeKeys(ShownVerifyCode().left(3));
    expectRefusal("验证码不匹配,请重新输入!", "verifyCode");
    EXPECT_EQ(Get<QLineEdit>("verifyCode").text(), "");
    EXPECT_EQ(Centre().ConnectionCount(), 0);

    TypeKeys(ShownVerifyCode());
    Answer("密码");
    Press(Qt::Key_Return);
    EXPECT_FALSE(Get("ok").isEnabled());
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_EQ(Status(), PromptTexts().back());

    Centre().ForgetReceived();
    Type("password", kPracticePassword);
    Press(Qt::Key_Return);
    EXPECT_EQ(Status(), "请输入右边灰色图片中的四个数字!");
    TypeKeys(ShownVerifyCode());
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    ASSERT_TRUE(LogsIn());
    const auto code = TradingCentre::CodeOf;
    EXPECT_THAT(Centre().ReceivedCodes(),
                ElementsAre(kServerInfo, kSessionKey, kLogin, code(StructId::SecurityInfo), kLoginInfo,
                            code(StructId::AccountInfo), code(StructId::HolderList), code(StructId::BankList)));
    EXPECT_EQ(MainSession().account, kFirstAccount);
}

// The practice servers name the centre's customers in connect.cfg; the login shows them, and one of them logs in.
TEST_F(LoginDialog, OnThePracticeCentreTheAccountsToLogInWithAreShown)
{
    Open();
    EXPECT_FALSE(FindWidget("practiceAccounts", &Dialog()));

    Centre().Customers().at(1).tradePassword = "975310";
    Profile config(g_connectCfgPath);
    Centre().ListAccounts(config);
    ASSERT_TRUE(config.Save());
    Open();
    Screenshot(Dialog(), "trade_login_practice");
    const QStringList lines = Get<QLabel>("practiceAccounts", &Dialog()).text().split('\n');
    ASSERT_EQ(lines.size(), 1 + std::ssize(Centre().Customers()));
    for (int n = 0; const Customer& customer : Centre().Customers()) {
        const QString& line = lines.at(++n);
        for (const QString& shown : {customer.Account(), customer.name, customer.tradePassword, customer.fundPassword})
            EXPECT_TRUE(line.contains(shown)) << line.toStdString() << " lacks " << shown.toStdString();
    }
    const QString second = lines.at(2).section(' ', 1, 1);
    const QString password = lines.at(2).section("交易密码 ", 1).section(' ', 0, 0);
    EXPECT_EQ(std::pair(second, password), std::pair(QString(kSecondAccount), QString("975310")));
    FillLogin(second, password);
    Click("ok");
    ASSERT_TRUE(LogsIn());
    EXPECT_EQ(MainSession().account, kSecondAccount);
}

TEST_F(LoginDialog, NoSecretStandsInTheClearInAFileOrOnTheWire)
{
    constexpr char kPhrase[] = "tern9271";
    Centre().FirstCustomer().security.services |= int(SecurityMode::PassPhrase);
    Centre().FirstCustomer().security.passPhrase = kPhrase;
    SetIni(TradeSettingsPath(), "Other", "WRITEDATA", "1");
    Open();
    Click("remember");
    Type("account", kFirstAccount);
    Choose("securityMode", "认证口令");
    Type("password", kPracticePassword);
    Press(Qt::Key_Return);
    EXPECT_EQ(Status(), "请输入认证口令!");
    TypeKeys(kPhrase);
    Press(Qt::Key_Return);
    ASSERT_TRUE(LogsIn());

    RecordingPage page;
    ASSERT_TRUE(
        SendOrder({.holder = MainSession().holders.Current(), .code = "600000", .price = 10.5, .quantity = 100}, 1));
    ASSERT_TRUE(page.WaitForAnswers(1));
    EXPECT_EQ(Centre().Requests(StructId::Order).at(0).Text(FieldId::Price), "10.50");

    QByteArray traces;
    for (QDirIterator file(g_tradeUserDir, QDir::Files, QDirIterator::Subdirectories); file.hasNext();)
        traces += ReadFile(file.next()).value();
    EXPECT_TRUE(traces.contains("145=10.50"));
    for (const ReceivedRequest& request : Centre().Received())
        traces += request.header;
    EXPECT_FALSE(traces.contains(kPracticePassword));
    EXPECT_FALSE(traces.contains(kPhrase));

    Open();
    EXPECT_EQ(Get<QComboBox>("securityMode").currentText(), "认证口令");
    EXPECT_TRUE(Get("password").hasFocus());
}

// While another program holds the folder, a login tells once that its settings were not saved, the security mode
// chosen for it among them; the next login dialog of the run offers that mode all the same.
TEST_F(LoginDialog, ASecurityModeThatCannotBeRememberedIsToldOnceAndStaysForTheRun)
{
    Centre().FirstCustomer().security.services |= int(SecurityMode::PassPhrase);
    Centre().FirstCustomer().security.passPhrase = "tern9271";
    {
        const HeldFolder held(QFileInfo(TradeSettingsPath()).absolutePath());
        Open();
        Type("account", kFirstAccount);
        Choose("securityMode", "认证口令");
        Type("password", kPracticePassword);
        Press(Qt::Key_Return);
        TypeKeys("tern9271");
        Answer("设置文件写入失败,这些设置只在本次运行中有效!\n另一个程序正在写入这个文件夹");
        Press(Qt::Key_Return);
        ASSERT_TRUE(LogsIn());
        EXPECT_EQ(held.Waits(), 1);
    }
    Open();
    EXPECT_EQ(Get<QComboBox>("securityMode").currentText(), "认证口令");
}

// The login's last save, made on the centre's last answer, waits for a folder that another program holds a moment: the
// events of the wait may close the dialog or delete it, and the login ends as it would have, with its choice saved.
TEST_F(LoginDialog, ALoginEndsWhateverBecomesOfItsDialogDuringTheWaitForTheFolder)
{
    Open();
    ASSERT_TRUE(Submit());
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "closed");
        // No mode of the list: the login writes the one that it used.
        SetIni(TradeSettingsPath(), "other", "LASTSECURE", "9");
        Open();
        FillLogin(kFirstAccount);
        {
            HeldFolder held(QFileInfo(TradeSettingsPath()).absolutePath(), HeldFolder::Hold::AMoment);
            held.DuringWait([&] { deleted ? DeleteDialog() : Dialog().reject(); });
            Click("ok");
            ASSERT_TRUE(Eventually([&] { return held.Waits() == 1; }));
        }
        EXPECT_TRUE(Eventually([] { return Saved("other", "LASTSECURE") == "0"; }));
        if (!deleted) {
            EXPECT_TRUE(LogsIn());
        }
    }
}

TEST_F(LoginDialog, StaysUsableWhateverTheCentreDoes)
{
    Open();
    const auto expectFailure = [&](
                                   const QString& text, const std::function<void()>& meanwhile = [] {}) {
        SCOPED_TRACE(text);
        Centre().ForgetReceived();
        FillLogin();
        Answer(text);
        Click("ok");
        meanwhile();
        ASSERT_TRUE(Eventually(AllAnswered));
        EXPECT_TRUE(Status().contains(text)) << Status();
        EXPECT_TRUE(Get("ok").isEnabled());
        EXPECT_FALSE(MainSession().IsConnected());
    };
    Centre().Stop();
    expectFailure("连接交易中心失败,请检查通讯设置!");
    ASSERT_TRUE(Centre().Start());
    Centre().Spoil(Mishap::Refusal, TradingCentre::CodeOf(StructId::AccountInfo));
    expectFailure(TradingCentre::kMishapText);
    Centre().Spoil(Mishap::BadDigest, kLogin);
    expectFailure("数字签名验证错误!");
    Centre().Spoil(Mishap::BadLength, kSessionKey);
    expectFailure(kDamagedAnswerText);
    Centre().Inject(Fault::Drop, kLoginInfo);
    expectFailure("登录时连接被断开!");
    Centre().Inject(Fault::Silence, kLogin);
    expectFailure("应答超时", [&] {
        EXPECT_TRUE(Eventually([&] { return !Centre().Received(kLogin).empty(); }));
        Clock::Advance(16s);
    });

    Centre().Inject(Fault::Split, TcpServer::kAnyCode, 8);
    EXPECT_TRUE(Submit());
}

TEST_F(LoginDialog, DecliningTheNextCentreBringsNoFurtherBox)
{
    Centre().Stop();
    ListCentres({Centre().Port(), Centre().Port()});
    SetIni(SysCommPath(), "Other", "WT_AutoNLB", "0");
    Open();
    FillLogin();
    Answer("模拟交易中心2", Button::Cancel);
    Click("ok");
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_EQ(Status(), "连接交易中心失败,请检查通讯设置!");
}

TEST_F(LoginDialog, EveryWayOfCancellingEndsARunningLogin)
{
    const std::function<void()> ways[] = {[] { Click("cancel"); }, [] { Click("close"); },
                                          [] { Press(Qt::Key_Escape); },
                                          [] { Endpoint::Broadcast(kCloseShellMessage); }, CloseAllSessions};
    for (const auto& cancel : ways) {
        Open();
        Centre().ForgetReceived();
        Centre().Inject(Fault::Silence, kLogin);
        FillLogin();
        Click("ok");
        ASSERT_TRUE(Eventually([&] { return !Centre().Received(kLogin).empty(); }));
        cancel();
        ASSERT_TRUE(Closes());
        EXPECT_EQ(Dialog().ResultText(), "登录被取消!");
        EXPECT_TRUE(MainSession().login.password.IsEmpty());
        EXPECT_TRUE(Eventually([&] { return Centre().ConnectionCount() == 0; }));
    }
}

TEST_F(LoginDialog, OnlyAVerificationInsistsOnTheBroker)
{
    Centre().Options().brokerId = "other";
    Open(LoginPurpose::Verification);
    EXPECT_EQ(Dialog().windowTitle(), "验证交易用户身份");
    FillLogin();
    Answer("券商标识不一致");
    Click("ok");
    ASSERT_TRUE(Eventually(AllAnswered));
    Open();
    EXPECT_TRUE(Submit());
}

TEST_F(LoginDialog, AFurtherAccountOrdersUnderItsOwnNameAndOnlyLogsInOnce)
{
    LogIn();
    const auto add = [&] {
        Open(LoginPurpose::AddAccount);
        EXPECT_TRUE(Eventually([] { return Get("ok").isEnabled(); }));
        EXPECT_FALSE(FindWidget("commSettings"));
        return Submit(kSecondAccount);
    };
    ASSERT_TRUE(add());
    SelectAccount(1);
    RecordingPage page;
    ASSERT_TRUE(
        SendOrder({.holder = CurrentSession().holders.Current(), .code = "600000", .price = 10, .quantity = 100}, 1));
    ASSERT_TRUE(page.WaitForAnswers(1));
    EXPECT_EQ(Centre().Requests(StructId::Order).at(0).Text(FieldId::Account), kSecondAccount);

    Answer("帐号 10000002 已经成功登录!");
    EXPECT_FALSE(add());
    EXPECT_EQ(LoggedInCount(), 2);
}

// A further account's password takes what the centre's rule allows; one that does not fit is refused by the field's
// caption, and nothing is sent.
TEST_F(LoginDialog, AFurtherAccountsPasswordThatDoesNotFitIsNamedByItsCaption)
{
    LogIn();
    g_serverOptions.tradePassword = g_serverOptions.passPhrase = {int(CharClass::Digits), 8};
    Open(LoginPurpose::AddAccount);
    EXPECT_TRUE(Eventually([] { return Get("ok").isEnabled(); }));
    Centre().ForgetReceived();
    FillLogin(kSecondAccount, "12ab34");
    Click("ok");
    EXPECT_EQ(Status(), "交易密码: 请只输入数字。");
    EXPECT_TRUE(Get("password").hasFocus());

    // The pass phrase is known by the mode chosen before it.
    Type("password", "123456");
    Choose("securityMode", "认证口令");
    Type("secondSecret", "9a9");
    Click("ok");
    EXPECT_EQ(Status(), "认证口令: 请只输入数字。");
    EXPECT_TRUE(Get("secondSecret").hasFocus());
    EXPECT_TRUE(Centre().ReceivedCodes().empty());
    EXPECT_TRUE(Dialog().isVisible());
}

TEST_F(LoginDialog, TheOnScreenKeyboardTypesThePassword)
{
    Open();
    FillLogin(kFirstAccount, "");
    Click("keyboard");
    ASSERT_TRUE(SoftKey_Window());
    for (const char key : std::string(kPracticePassword))
        SendMsg(&Dialog(), UM_SOFTKEY_INPUT, key, 0);
    Click("ok", &Dialog());
    EXPECT_TRUE(LogsIn());
    EXPECT_FALSE(SoftKey_Window());
}

// The keys typed go to the first empty field, the account while it is empty; the keyboard's go to the password.
TEST_F(LoginDialog, TheSettingOpensTheKeyboardAtTheFirstShowing)
{
    SetIni(TradeSettingsPath(), "Other", "SOFTKEYBOARD", "1");
    SetIni(TradeSettingsPath(), "OTHER", "SAVEZH", "1");
    for (const bool remembered : {false, true}) {
        Open();
        ASSERT_TRUE(Eventually([] { return SoftKey_Window() != nullptr; }));
        DeliverEvents();
        const QString first = remembered ? "password" : "account";
        EXPECT_TRUE(Get(first, &Dialog()).hasFocus()) << first.toStdString();
        if (!remembered) {
            TypeKeys("05");
            EXPECT_EQ(Get<CSafeEdit>("password", &Dialog()).Length(), 0);
            FillLogin(kFirstAccount, "");
        } else {
            Type("verifyCode", ShownVerifyCode());
        }
        for (const char key : std::string(kPracticePassword))
            SendMsg(&Dialog(), UM_SOFTKEY_INPUT, key, 0);
        Click("ok", &Dialog());
        ASSERT_TRUE(LogsIn());
    }
}

// The keyboard opens beside the dialog, which steps aside as far as the screen lets it, and back after: the password
// stays in sight.
TEST_F(LoginDialog, TheKeyboardLeavesTheDialogInSight)
{
    Open();
    const QRect screen = Dialog().screen()->availableGeometry();
    const QPoint start(screen.right() + 1 - Dialog().frameGeometry().width(), Dialog().y());
    Dialog().move(start);
    Click("keyboard");
    const QWidget* keyboard = SoftKey_Window();
    ASSERT_TRUE(keyboard);
    const QWidget& password = Get("password", &Dialog());
    EXPECT_FALSE(keyboard->frameGeometry().intersects({password.mapToGlobal(QPoint()), password.size()}));
    EXPECT_TRUE(screen.contains(Dialog().frameGeometry()));
    Click("keyboard");
    EXPECT_FALSE(SoftKey_Window());
    EXPECT_EQ(Dialog().pos(), start);
}

TEST_F(LoginDialog, TheOnScreenKeyboardClosesWhenItsEntryIsDone)
{
    Open();
    FillLogin(kFirstAccount, "");
    Click("keyboard");
    QWidget* keyboard = SoftKey_Window();
    ASSERT_TRUE(keyboard);
    for (const char key : std::string(kPracticePassword))
        SendMsg(&Dialog(), UM_SOFTKEY_INPUT, key, 0);
    SendMsg(&Dialog(), UM_SOFTKEY_INPUT, 0, kSoftKeyDone);
    EXPECT_FALSE(SoftKey_Window());
    QCoreApplication::processEvents();
    EXPECT_EQ(Get<CSafeEdit>("password", &Dialog()).Length(), 6);
}

TEST_F(LoginDialog, TheHelpPageOpensOrTheUserIsToldItCannot)
{
    Open();
    ChooseHelp("查看帮助文档");
    ASSERT_EQ(DesktopRequests().size(), 1u);
    EXPECT_EQ(DesktopRequests()[0].kind, DesktopRequest::Open);
    EXPECT_EQ(DesktopRequests()[0].target, g_tradeHomeDir + "QX.html");

    ASSERT_TRUE(RemoveFile(g_tradeHomeDir + "QX.html"));
    Answer("无法打开帮助文档!");
    ChooseHelp("查看帮助文档");
    EXPECT_EQ(DesktopRequests().size(), 1u);
}

TEST_F(LoginDialog, TheCallboardCanBePutOffForTheDay)
{
    Centre().Options().callboard = {"休市通知", "<b>端午节</b>休市", 20240620};
    Open();
    {
        WhenShown notice("休市通知", [](QWidget& window) {
            EXPECT_EQ(Get<QPlainTextEdit>("text").toPlainText(), "<b>端午节</b>休市");
            EXPECT_EQ(Get<QLabel>("endDate").text(), "此公告在2024年6月20日以后不再提示");
            Screenshot(window, "trade_notice");
            Click("notAgainToday");
            ClickButton("关闭");
        });
        ASSERT_TRUE(Submit());
    }
    Open();
    EXPECT_TRUE(Submit());
    EXPECT_TRUE(ShouldShowToday(NoticeKind::Urgent));
    Clock::Advance(24h);
    EXPECT_TRUE(ShouldShowToday(NoticeKind::Callboard));
}

// A put-off that the file cannot take says why, and holds for the run.
TEST_F(LoginDialog, APutOffThatCannotBeSavedSaysWhyAndHoldsForTheRun)
{
    {
        const HeldFolder held(QFileInfo(TradeSettingsPath()).absolutePath());
        Answer("设置文件写入失败,这些设置只在本次运行中有效!\n另一个程序正在写入这个文件夹");
        SetPutOff(NoticeKind::Callboard, true);
        EXPECT_EQ(held.Waits(), 1);
    }
    EXPECT_TRUE(AllAnswered());
    EXPECT_FALSE(ShouldShowToday(NoticeKind::Callboard));
    EXPECT_TRUE(ShouldShowToday(NoticeKind::Urgent));
}

TEST_F(LoginDialog, OpeningOnlineNeedsTheDisclosureAndTheCustomersDetails)
{
    SetIni(g_connectCfgPath, "Other", "APPLYONLINE", "1");
    ASSERT_TRUE(SaveLines(g_tradeHomeDir + "jyfx.txt", {"投资有风险"}));
    Open();
    {
        WhenShown disclosure("风险揭示", [](QWidget&) {
            EXPECT_EQ(Get<QPlainTextEdit>("text").toPlainText(), "投资有风险\n2024年06月12日");
            Click("cancel");
        });
        Answer("您还可以亲临营业部进行开通");
        Click("applyOnline");
    }
    WhenShown disclosure("风险揭示", [](QWidget&) { Click("ok"); });
    WhenShown form("在线开通网上交易", [](QWidget& window) {
        Type("account", kFirstAccount);
        for (const char* text : {kPracticePassword, "张三", "110101199001011234", "010-1234"}) {
            Press(Qt::Key_Return);
            TypeKeys(text);
        }
        Answer("请输入手机号码");
        Click("ok");
        TypeKeys("13800000000");
        Screenshot(window, "trade_online_open");
        Click("ok");
    });
    Click("applyOnline");
    ASSERT_TRUE(LogsIn());
    const QByteArray request = Centre().Received(kLogin).at(0).body;
    EXPECT_TRUE(request.contains("110101199001011234") && request.contains("13800000000"));
}

} // namespace
