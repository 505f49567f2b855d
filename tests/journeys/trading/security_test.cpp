#include "journeys/trading/trading_journey.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "trading/controls/safe_edit.h"
#include "trading/exports/qx.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>

using namespace practice;

namespace {

constexpr char kCertificatePassword[] = "lark88";

class SecurityJourney : public TradingJourney {
protected:
    centre::SecurityState& State() { return Centre().FirstCustomer().security; }
    static QString CertificatePath() { return CertificateDir() + "10000001.p12"; }

    void OpenSecurityPage()
    {
        OpenPage(PageId::SecurityService, "安全管理");
        Settle();
    }

    void ClickAndSettle(const QString& button)
    {
        Click(button);
        ASSERT_TRUE(Eventually(AllAnswered));
        Settle();
    }

    static void SetCertificatePassword(QWidget&)
    {
        Type("password", kCertificatePassword);
        Type("confirmation", kCertificatePassword);
        Press(Qt::Key_Tab);
    }

    static void ConfirmPassword(QWidget&)
    {
        Type("confirmPassword", kPracticePassword);
        Press(Qt::Key_Return);
    }

    void ApplyForCertificate()
    {
        Start();
        OpenSecurityPage();
        Click("applyHigher");
        WhenShown password("证书密码", SetCertificatePassword);
        Answer("系统将提交数字证书申请");
        Answer("申请更高级别的安全服务成功!");
        ClickAndSettle("apply");
    }

    void Download()
    {
        WhenShown code("请输入验证码", [&](QWidget&) {
            Type("code", State().verificationCode.left(9));
            Answer("验证码长度不正确");
            Press(Qt::Key_Return);
            Type("code", State().verificationCode);
            Press(Qt::Key_Return);
        });
        Click("queryOrDownload");
    }

    // Through the login dialog, which tries each password in turn; all but the last must be wrong.
    void LogInWithCertificate(const QStringList& passwords = {kCertificatePassword})
    {
        WhenShown login("login", [&](QWidget&) {
            Type("account", kFirstAccount);
            Type("password", kPracticePassword);
            Choose("securityMode", "CA证书");
            for (const QString& password : passwords) {
                EXPECT_TRUE(Eventually(AllAnswered));
                if (password != passwords.back())
                    Answer("证书密码错误,验证安全证书失败!");
                Type("secondSecret", password);
                Press(Qt::Key_Return);
            }
        });
        ASSERT_EQ(QX_Login(0, 0, nullptr, nullptr), 1);
        QX_ArrangeWnd(0);
        ShowAndActivate(Host());
    }
};

TEST_F(SecurityJourney, ACertificateIsAppliedForAndLogsIn)
{
    ApplyForCertificate();
    EXPECT_EQ(FileSize(CertificatePath()), 814);
    EXPECT_TRUE(State().verificationCode.contains(QRegularExpression("^[0-9A-Z]{10}$")));
    EXPECT_TRUE(PromptTexts().front().contains(State().verificationCode));
    EXPECT_FALSE(FindWidget("applyHigher"));

    LogInWithCertificate({"lark00", kCertificatePassword});
    EXPECT_TRUE(MainSession().IsLoggedIn());
    for (const ReceivedRequest& request : Centre().Received())
        EXPECT_FALSE(request.body.contains("lark"));
}

TEST_F(SecurityJourney, ADownloadThatGoesWrongLeavesTheOldCertificate)
{
    ApplyForCertificate();
    const auto old = ReadFile(CertificatePath());
    const auto expectKept = [&](Button overwrite, const QString& message) {
        Download();
        Answer("安全证书已存在", overwrite);
        Answer(message);
        ASSERT_TRUE(Eventually(AllAnswered));
        Settle();
        EXPECT_EQ(ReadFile(CertificatePath()), old) << message;
        EXPECT_EQ(Centre().Requests(StructId::ConfirmDownload).size(), 1u);
    };
    expectKept(Button::No, "证书下载已取消");
    {
        WhenShown password("证书密码", [](QWidget&) { Click("cancel"); });
        expectKept(Button::Yes, "没有输入证书密码");
    }
    {
        WhenShown password("证书密码", SetCertificatePassword);
        FullDisk full(500);
        expectKept(Button::Yes, "文件创建失败");
    }
    Centre().Script(StructId::DownloadCertificate, [](const auto&) {
        CWtCommon answer;
        answer.AddLine(WtLine().SetItemValue(FieldId::SecurityLevel, 5).SetItemValue(FieldId::HasCertificate, 0));
        return answer;
    });
    expectKept(Button::Yes, "下载安全证书失败");
}

TEST_F(SecurityJourney, AReviewedCertificateIsDownloadedLater)
{
    Centre().Options().reviewCertificates = true;
    Start();
    OpenSecurityPage();
    Click("applyHigher");
    Screenshot(Host(), "trade_security_apply");
    Answer("系统将提交数字证书申请");
    Answer("尚未完成审核");
    ClickAndSettle("apply");
    EXPECT_FALSE(FileExists(CertificatePath()));

    State().underReview = false;
    Answer("您申请的证书已经支持下载");
    Restart();
    ASSERT_TRUE(Eventually(AllAnswered));
    WhenShown password("证书密码", SetCertificatePassword);
    Download();
    Answer("下载证书成功!");
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();
    LogInWithCertificate();
}

TEST_F(SecurityJourney, AnUpdateCannotBeLeftHalfDone)
{
    ApplyForCertificate();
    const QByteArray old = State().certificate.data;
    Clock::Advance(std::chrono::days(350));
    LogInWithCertificate();
    OpenSecurityPage();

    WhenShown confirm("密码确认", ConfirmPassword), password("证书密码", [](QWidget&window) {
        Press(Qt::Key_Escape);
        window.close();
        EXPECT_FALSE(FindWidget("cancel"));
        SetCertificatePassword(window);
    });
    Answer("证书更新成功!");
    ClickAndSettle("updateCertificate");
    EXPECT_FALSE(FindWidget("updateCertificate"));
    EXPECT_NE(State().certificate.data, old);
    LogInWithCertificate();
}

TEST_F(SecurityJourney, ARequiredPassPhraseIsSetChangedAndQueried)
{
    State().requiredService = int(SecurityMode::PassPhrase);
    Answer("您必须申请'认证口令'或者'数字证书'安全服务");
    Start();
    ASSERT_EQ(Page().Id(), PageId::SecurityService);
    g_serverOptions.refuseWeakPassPhrase = true;

    Click("applyHigher");
    Click("forPassPhrase");
    const auto apply = [&](const QString& phrase, const QString& again, const QStringList& prompts) {
        Type("phrase", phrase);
        Type("phraseAgain", again);
        for (const QString& prompt : prompts)
            Answer(prompt);
        ClickAndSettle("apply");
    };
    apply("", "", {"认证口令不能为空"});
    apply("tern92", "tern93", {"两次输入的密码不一致"});
    apply("123456", "123456", {"认证口令过于简单"});
    Centre().Spoil(Mishap::UnreadableRecord, TradingCentre::CodeOf(StructId::SecurityApply));
    apply("tern92", "tern92", {"系统将提交认证口令申请", "创建字典数据错误!"});
    EXPECT_TRUE(CurrentSession().security.IsRestricted());
    State().services = centre::kPlainLogin;
    Click("applyHigher");
    Click("forPassPhrase");
    apply("tern92", "tern92", {"系统将提交认证口令申请", "申请认证口令成功!\r\n认证口令:******"});
    EXPECT_FALSE(CurrentSession().security.IsRestricted());
    Screenshot(Host(), "trade_security_change");
    // In the first edit, with no focus frame round the group's title.
    EXPECT_EQ(QApplication::focusWidget(), &Get<QWidget>("oldPhrase"));
    EXPECT_FALSE(Get<QWidget>("changeForm").hasFocus());

    for (const auto& [old, prompt] : {std::pair{"wrong", "原认证口令错误"}, {"tern92", "口令已修改"}}) {
        Type("oldPhrase", old);
        Type("newPhrase", "wren47");
        Type("newPhraseAgain", "wren47");
        Answer(prompt);
        ClickAndSettle("change");
    }
    WhenShown confirm("密码确认", ConfirmPassword);
    Answer("您当前的口令为:wren47");
    ClickAndSettle("queryOrDownload");
}

TEST_F(SecurityJourney, APassPhraseAccountStartsOnTheApplicationAndComesBackToTheChangeEdits)
{
    State().services = centre::kPlainLogin | centre::kPassPhraseService;
    State().passPhrase = "tern92";
    login_form form = FormFor(kFirstAccount);
    form.securityMode = SecurityMode::PassPhrase;
    form.credentials.passPhrase = SealPasswordCopy("tern92");
    ASSERT_EQ(TryLogIn(form), "");
    ShowWindow();
    OpenSecurityPage();
    // The certificate is still to be had.
    EXPECT_EQ(QApplication::focusWidget(), &Get<QWidget>("applyHigher"));

    Type("oldPhrase", "tern92");
    Type("newPhrase", "wren47");
    Type("newPhraseAgain", "wren47");
    Centre().Spoil(Mishap::UnreadableRecord, TradingCentre::CodeOf(StructId::ChangePassPhrase));
    Answer("创建字典数据错误!");
    ClickAndSettle("change");
    for (const char* edit : {"oldPhrase", "newPhrase", "newPhraseAgain"})
        EXPECT_TRUE(Get<CSafeEdit>(edit).IsEmpty()) << edit;
    EXPECT_EQ(QApplication::focusWidget(), &Get<QWidget>("oldPhrase"));

    // A query that the user thinks better of goes back to the change.
    {
        WhenShown confirm("密码确认", [](QWidget&) { Click("cancel"); });
        Click("queryOrDownload");
    }
    // As the desktop gives the window back its keys.
    ShowAndActivate(Host());
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), &Get<QWidget>("oldPhrase"));
    EXPECT_TRUE(Centre().Requests(StructId::QueryPassPhrase).empty());
}

TEST_F(SecurityJourney, TheStatusIsAskedOnceForEachAccountAndAgainAfterARefusal)
{
    LogIn();
    AddAccount();
    ShowWindow();
    Centre().Spoil(Mishap::Refusal, TradingCentre::CodeOf(StructId::SecurityStatus));
    Answer(TradingCentre::kMishapText);
    OpenSecurityPage();
    EXPECT_FALSE(FindWidget("applyHigher"));
    OpenSecurityPage();
    OpenSecurityPage();
    EXPECT_EQ(Centre().Requests(StructId::SecurityStatus).size(), 2u);

    Click("applyHigher");
    ChooseAccount(kSecondAccount);
    EXPECT_FALSE(FindWidget("apply"));
    EXPECT_EQ(Centre().Requests(StructId::SecurityStatus).at(2).Text(FieldId::SecurityAccount), kSecondAccount);
}

} // namespace
