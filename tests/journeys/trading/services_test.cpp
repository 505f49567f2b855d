// The bank, password and account services, as a customer uses them.

#include "journeys/trading/trading_journey.h"
#include "libs/skin/soft_keyboard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "practice/web/verify_server.h"
#include "support/environment.h"
#include "trading/controls/safe_edit.h"
#include "trading/session/environment.h"
#include "trading/session/requester.h"
#include "trading/session/trade_session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using practice::Fault;
using practice::Mishap;
using practice::centre::kYuan;
using practice::centre::Money;
using F = FieldId;

namespace {

constexpr char kFundPassword[] = "246801";
constexpr char kBankPassword[] = "112233";

class ServicesJourney : public TradingJourney {
protected:
    practice::centre::Customer& Customer() { return Centre().FirstCustomer(); }
    Money BankBalance(int bank = 0) { return Customer().banks.at(bank).balances[0]; }
    Money Cash() { return Customer().MainCash().balance; }

    void OpenTransfer()
    {
        OpenPage(PageId::BankTransfer, "银证转帐");
        Settle();
    }

    void OpenBalance()
    {
        OpenPage(PageId::BankBalance, "银行余额");
        Settle();
    }

    // On the on-screen keyboard, into the edit that it aims at.
    static void TypeOnKeyboard(const QString& text)
    {
        ASSERT_TRUE(SoftKey_Window());
        for (const QChar key : text)
            ClickButton(key, SoftKey_Window());
        QCoreApplication::processEvents();
    }

    void Transfer(const QString& amount, const QString& result)
    {
        Type("amount", amount);
        Answer("你确定要");
        Answer(result);
        Press(Qt::Key_Return);
        ASSERT_TRUE(Eventually(AllAnswered));
        Settle();
    }

    static bool Shown(const QString& name) { return FindWidget(name) != nullptr; }

    void Reconnect()
    {
        Clock::Advance(g_serverOptions.reconnectInterval);
        ASSERT_TRUE(Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); }));
        Settle();
    }
};

TEST_F(ServicesJourney, ATransferTypedOnTheKeyboardMovesMoneyFromTheBank)
{
    Start();
    OpenTransfer();
    EXPECT_EQ(Get<QComboBox>("bank").currentText(), "1001 模拟第一银行");
    // Into the account, the first bank asks for the fund password only, and out of it for both.
    EXPECT_FALSE(Shown("bankPassword"));
    EXPECT_TRUE(Shown("fundPassword"));
    const Money bankBefore = BankBalance();
    const Money cashBefore = Cash();

    Click("keyboard");
    TypeOnKeyboard(kFundPassword);
    EXPECT_EQ(Get<CSafeEdit>("fundPassword").Length(), 6);
    Transfer("1000", "转帐成功");
    EXPECT_EQ(BankBalance(), bankBefore - 1000 * kYuan);
    EXPECT_EQ(Cash(), cashBefore + 1000 * kYuan);
    EXPECT_EQ(PromptTexts().at(0), "你确定要转入资金1000元吗?");
    EXPECT_EQ(Get<CSafeEdit>("fundPassword").Length(), 0);
    EXPECT_EQ(Get<QLineEdit>("amount").text(), "");

    const std::vector<practice::CentreRequest> sent = Centre().Requests(StructId::BankTransfer);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Text(F::BankCode), "1001");
    EXPECT_EQ(sent[0].Text(F::TransferDirection), "0");
    EXPECT_EQ(sent[0].Text(F::TransferAmount), "1000");
    EXPECT_EQ(Profile(TradeSettingsPath()).Int("MONEY", "YHZQ", -1), 0);

    OpenBalance();
    Type("bankPassword", kBankPassword);
    Type("fundPassword", kFundPassword);
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return !Get<QLabel>("balance").text().isEmpty(); }));
    EXPECT_EQ(Get<QLabel>("balance").text(), "499000.00");
}

TEST_F(ServicesJourney, OutToTheBankAsksForBothPasswordsAndRefusalsSayWhy)
{
    Start();
    OpenTransfer();
    Choose("direction", "证券转银行");
    EXPECT_TRUE(Shown("bankPassword"));
    EXPECT_TRUE(Shown("fundPassword"));
    const Money cashBefore = Cash();

    Type("amount", "500");
    Answer("请输入银行转帐密码");
    Press(Qt::Key_Return);
    EXPECT_TRUE(Get<CSafeEdit>("bankPassword").hasFocus());

    Type("bankPassword", "999999");
    Type("fundPassword", kFundPassword);
    Transfer("500", "银行密码错误");
    EXPECT_EQ(Cash(), cashBefore);

    // A refusal that gives no reason is still a refusal.
    Centre().Script(StructId::BankTransfer, [](const WtLine&) { return CWtCommon::Failure(-1, {}); });
    Choose("direction", "证券转银行");
    Type("bankPassword", kBankPassword);
    Type("fundPassword", kFundPassword);
    Transfer("500", "转帐操作失败!");
    EXPECT_FALSE(PromptTexts().contains("转帐已报"));
    EXPECT_TRUE(Page().IsReady());
}

TEST_F(ServicesJourney, ABankThatWantsNoPasswordHidesTheKeyboardAndAnAmountMustBeGiven)
{
    Start();
    OpenTransfer();
    Click("keyboard");
    ASSERT_TRUE(SoftKey_Window());
    const int firstPasswordPlace = Get("fundPassword").y();
    Choose("bank", "1002");
    Settle();
    EXPECT_FALSE(SoftKey_Window());
    EXPECT_FALSE(Shown("keyboard"));
    EXPECT_FALSE(Shown("bankPassword"));
    EXPECT_FALSE(Shown("fundPassword"));
    // The rows below have moved up into the places of the passwords.
    EXPECT_NEAR(Get("amount").y(), firstPasswordPlace, 2);

    Answer("请输入转帐金额!");
    Click("submit");
    Type("amount", "0.00");
    Answer("请输入转帐金额");
    Press(Qt::Key_Return);
    Type("amount", "1234567890");
    EXPECT_EQ(Get<QLineEdit>("amount").text(), "123456789");
    EXPECT_TRUE(Centre().Requests(StructId::BankTransfer).empty());

    Choose("bank", "1001");
    EXPECT_TRUE(Shown("keyboard"));

    // A bank that wants only its own password, for more than the bank account holds.
    Choose("bank", "1003");
    EXPECT_TRUE(Shown("bankPassword"));
    EXPECT_FALSE(Shown("fundPassword"));
    Type("bankPassword", kBankPassword);
    Transfer("1000.01", "银行余额不足");
    EXPECT_EQ(BankBalance(2), 1000 * kYuan);
    Type("bankPassword", kBankPassword);
    Transfer("1000", "转帐成功");
    EXPECT_EQ(BankBalance(2), 0);
}

// A stray key in the amount keeps its place, so the amount is refused whole and never sent as another number.
TEST_F(ServicesJourney, AnAmountWithAStrayKeyIsRefusedWholeAndNothingMoves)
{
    Start();
    OpenTransfer();
    const Money bankBefore = BankBalance();
    Type("fundPassword", kFundPassword);
    for (const char* typed : {"1000.005", "0.001", "1000.5x", "10x5", "12.5.", "1e3", "-100", "1,000"}) {
        Type("amount", typed);
        EXPECT_EQ(Get<QLineEdit>("amount").text(), typed);
        Answer("请输入转帐金额");
        Press(Qt::Key_Return);
        EXPECT_TRUE(AllAnswered()) << typed;
        EXPECT_TRUE(Get("amount").hasFocus()) << typed;
        EXPECT_EQ(Get<QLineEdit>("amount").selectedText(), typed);
    }
    EXPECT_TRUE(Centre().Requests(StructId::BankTransfer).empty());
    EXPECT_EQ(BankBalance(), bankBefore);

    Transfer("1000.5", "转帐成功");
    EXPECT_TRUE(PromptTexts().contains("你确定要转入资金1000.5元吗?"));
    EXPECT_EQ(BankBalance(), bankBefore - 1000 * kYuan - kYuan / 2);
}

TEST_F(ServicesJourney, TheBanksFollowTheAccount)
{
    Centre().Customers().at(1).banks = {{"2001", "模拟另一银行", practice::centre::kNoPassword}};
    LogIn();
    AddAccount();
    ShowWindow();
    OpenTransfer();
    ChooseAccount(kSecondAccount);
    ASSERT_TRUE(Eventually([&] { return Get<QComboBox>("bank").currentText() == "2001 模拟另一银行"; }));
    EXPECT_EQ(Get<QComboBox>("bank").count(), 1);
    EXPECT_FALSE(Shown("fundPassword"));
}

TEST_F(ServicesJourney, ATransferWhoseAnswerIsLostIsSentOnceAndThePageIsReadyAgain)
{
    Start();
    OpenTransfer();
    Centre().Inject(Fault::Silence, Centre().CodeOf(StructId::BankTransfer));
    Type("fundPassword", kFundPassword);
    Type("amount", "300");
    Answer("你确定要");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::BankTransfer).size() == 1; }));
    // Enter again while the transfer runs does nothing.
    Press(Qt::Key_Return);
    Answer("系统不会自动重发");
    Clock::Advance(g_tradeSettings.answerTimeout);
    ASSERT_TRUE(Eventually([&] { return AllAnswered() && Page().IsReady(); }));
    EXPECT_TRUE(Get("submit").isEnabled());
    Reconnect();

    Centre().Spoil(Mishap::NegativeStatus, Centre().CodeOf(StructId::BankTransfer));
    Type("fundPassword", kFundPassword);
    Transfer("300", "请求处理失败");
    EXPECT_TRUE(Page().IsReady());

    Centre().Inject(Fault::Drop, Centre().CodeOf(StructId::BankTransfer));
    Type("fundPassword", kFundPassword);
    Transfer("300", "系统不会自动重发");
    ASSERT_TRUE(Eventually([&] { return Page().IsReady(); }));
    Reconnect();
    EXPECT_EQ(Centre().Requests(StructId::BankTransfer).size(), 3u);
    EXPECT_TRUE(Get("submit").isEnabled());
}

TEST_F(ServicesJourney, AHiddenCurrencyAsksInTheDefaultOne)
{
    SetIni(TradeSettingsPath(), "MONEY", "YHYE", "2");
    Start();
    OpenBalance();
    EXPECT_FALSE(Shown("currency"));
    Type("bankPassword", kBankPassword);
    Type("fundPassword", kFundPassword);
    // Without the currency row, Enter in the last password asks.
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return !Get<QLabel>("balance").text().isEmpty(); }));
    EXPECT_EQ(Centre().Requests(StructId::BankBalance).at(0).Text(F::Currency), "0");
    EXPECT_EQ(Get<QLabel>("balance").text(), "500000.00");

    Answer("资金密码错误");
    Type("bankPassword", kBankPassword);
    Type("fundPassword", "111111");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();
    EXPECT_EQ(Get<QLabel>("balance").text(), "");
}

TEST_F(ServicesJourney, TheSecondEditionLeavesThePasswordsToTheCentre)
{
    Start();
    g_edition = Edition::Wemb;
    OpenTransfer();
    Transfer("10", "资金密码错误");
    EXPECT_EQ(Centre().Requests(StructId::BankTransfer).size(), 1u);
}

TEST_F(ServicesJourney, AShownCurrencyIsTheOneAskedInAndIsRemembered)
{
    Centre().Options().remoteSettings.SetInt("WTCONTROL", "HIDEYZZZBZ", 0);
    SetIni(TradeSettingsPath(), "MONEY", "YHYE", "7");
    Start();
    OpenBalance();
    EXPECT_EQ(Get<QComboBox>("currency").currentText(), "人民币");
    Choose("currency", "美元");
    EXPECT_EQ(Get<QLabel>("unit").text(), "美元");
    Type("bankPassword", kBankPassword);
    Type("fundPassword", kFundPassword);
    Press(Qt::Key_Return);
    Choose("currency", "美元");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return !Get<QLabel>("balance").text().isEmpty(); }));
    EXPECT_EQ(Centre().Requests(StructId::BankBalance).at(0).Text(F::Currency), "1");
    EXPECT_EQ(Get<QLabel>("balance").text(), "20000.00");
    EXPECT_EQ(Profile(TradeSettingsPath()).Int("MONEY", "YHYE", -1), 1);
}

TEST_F(ServicesJourney, ACurrencyThatCannotBeRememberedIsToldAndHoldsForTheRun)
{
    Centre().Options().remoteSettings.SetInt("WTCONTROL", "HIDEYZZZBZ", 0);
    Start();
    OpenBalance();
    Type("bankPassword", kBankPassword);
    Type("fundPassword", kFundPassword);
    Press(Qt::Key_Return);
    Choose("currency", "美元");
    {
        const FullDisk full;
        Answer("设置文件写入失败,这些设置只在本次运行中有效!");
        Press(Qt::Key_Return);
        ASSERT_TRUE(Eventually([&] { return !Get<QLabel>("balance").text().isEmpty(); }));
    }
    EXPECT_EQ(Profile(TradeSettingsPath()).Int("MONEY", "YHYE", -1), -1);
    ChooseFunction("买入");
    OpenBalance();
    EXPECT_EQ(Get<QComboBox>("currency").currentText(), "美元");
}

// What the centre says of a refusal is shown as it travels, and a refusal that says nothing still reads as one.
TEST_F(ServicesJourney, RefusalsOfTheMoneyPagesReadAsRefusals)
{
    const QString longReason = QString("银行拒绝").repeated(30) + "尾";
    const QString shownOfLong = QString("银行拒绝").repeated(24) + "银行拒";
    struct refusal_case {
        bool transfer;
        QString reason;
        QString shown;
    };
    const refusal_case cases[] = {
        {true, {}, "转帐操作失败!"},
        {true, longReason, shownOfLong},
        {false, {}, "查询银行余额失败!"},
        {false, longReason, shownOfLong},
    };
    Start();
    const Money bankBefore = BankBalance();
    for (const refusal_case& c : cases) {
        const StructId request = c.transfer ? StructId::BankTransfer : StructId::BankBalance;
        Centre().Script(request, [reason = c.reason](const WtLine&) { return CWtCommon::Failure(-1, reason); });
        if (c.transfer) {
            OpenTransfer();
            Type("fundPassword", kFundPassword);
            Transfer("100", c.shown);
        } else {
            OpenBalance();
            Type("bankPassword", kBankPassword);
            Type("fundPassword", kFundPassword);
            Answer(c.shown);
            Press(Qt::Key_Return);
            ASSERT_TRUE(Eventually(AllAnswered));
            Settle();
            EXPECT_EQ(Get<QLabel>("balance").text(), "");
        }
        EXPECT_EQ(PromptTexts().back(), c.shown) << c.shown.toStdString();
        EXPECT_TRUE(Page().IsReady());
    }
    EXPECT_FALSE(PromptTexts().contains("转帐已报"));
    EXPECT_EQ(BankBalance(), bankBefore);
}

// The keyboard types into the fund password first as a transfer in asks, whichever the direction; a page that asks
// for no password opens on the amount.
TEST_F(ServicesJourney, TheKeyboardAndTheFocusFollowTheTransferIn)
{
    Start();
    OpenTransfer();
    Choose("direction", "证券转银行");
    Get("bankPassword").setFocus();
    Click("keyboard");
    TypeOnKeyboard("1357");
    EXPECT_EQ(Get<CSafeEdit>("fundPassword").Length(), 4);
    EXPECT_EQ(Get<CSafeEdit>("bankPassword").Length(), 0);

    Choose("direction", "银行转证券");
    Choose("bank", "1002");
    OpenBalance();
    OpenTransfer();
    EXPECT_TRUE(Get("amount").hasFocus());
}

} // namespace

namespace {

constexpr char kNewPassword[] = "864209";

class PasswordJourney : public ServicesJourney {
protected:
    void OpenPasswordPage()
    {
        ChooseFunction("修改密码");
        Settle();
    }

    void Change(const QString& current, const QString& next, const QString& confirmation)
    {
        Type("currentPassword", current);
        Type("newPassword", next);
        Type("confirmation", confirmation);
        Press(Qt::Key_Return);
    }
};

TEST_F(PasswordJourney, ANewTradingPasswordHoldsFromTheNextLoginOn)
{
    Start();
    OpenPasswordPage();
    EXPECT_EQ(Get<QComboBox>("passwordKind").count(), 2);

    // Refused here, before anything is sent.
    Answer("当前交易密码不正确,请重新输入!");
    Change("135791", kNewPassword, kNewPassword);
    Answer("两次输入的交易密码不一致,请重新输入!");
    Change(kPracticePassword, kNewPassword, "864208");
    EXPECT_EQ(Get<CSafeEdit>("newPassword").Length(), 0);
    Answer("新密码过于简单或太有规律!", Button::No);
    Change(kPracticePassword, "123457", "123457");
    // A letter in a password of digits is kept, unseen, and refused: never a new password made of the rest.
    Answer("请只输入数字。");
    Change(kPracticePassword, "8642a09", "8642a09");
    EXPECT_EQ(Get<CSafeEdit>("newPassword").Length(), 7);
    EXPECT_TRUE(Centre().Requests(StructId::ChangeTradePassword).empty());

    Answer("交易密码已经更改,请记住新交易密码!");
    Change(kPracticePassword, kNewPassword, kNewPassword);
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();
    EXPECT_EQ(Customer().tradePassword, kNewPassword);
    EXPECT_EQ(MainSession().login.password, SealPasswordCopy(kNewPassword));

    Leave();
    EXPECT_NE(TryLogIn(FormFor(kFirstAccount)), "");
    Start(kFirstAccount, kNewPassword);
    EXPECT_TRUE(MainSession().IsLoggedIn());
}

// The user's setting opens the keyboard at every visit of the page, aimed at the current password.
TEST_F(PasswordJourney, TheSettingOpensTheKeyboardOnThePage)
{
    Start();
    OpenPasswordPage();
    EXPECT_FALSE(SoftKey_Window());

    const WhenShown dialog("交易系统设置", [&](QWidget&) {
        Get<QCheckBox>("openKeyboard").click();
        Click("ok");
    });
    Click("tradeSettings");
    EXPECT_EQ(Profile(TradeSettingsPath()).Int("Other", "SOFTKEYBOARD"), 1);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        OpenTransfer();
        EXPECT_FALSE(SoftKey_Window());
        OpenPasswordPage();
        TypeOnKeyboard(kPracticePassword);
        EXPECT_EQ(Get<CSafeEdit>("currentPassword").Length(), 6);
        EXPECT_TRUE(Get<CSafeEdit>("currentPassword").hasFocus());
    }
}

TEST_F(PasswordJourney, TheFundPasswordIsCheckedByTheCentreAndLeavesTheTradingOne)
{
    Start();
    OpenPasswordPage();
    Choose("passwordKind", "资金密码");
    EXPECT_TRUE(FindWidget("currentPassword"));
    Answer("资金密码错误");
    Change("111111", kNewPassword, kNewPassword);
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();
    EXPECT_EQ(Customer().fundPassword, kFundPassword);

    Answer("资金密码已经更改,请记住新资金密码!");
    Change(kFundPassword, kNewPassword, kNewPassword);
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();
    EXPECT_EQ(Customer().fundPassword, kNewPassword);
    EXPECT_EQ(MainSession().login.password, SealPasswordCopy(kPracticePassword));
    EXPECT_EQ(Customer().tradePassword, kPracticePassword);
}

// A lost line, a silent centre or a refusal that gives no reason: sent once, said so, and the old password holds.
TEST_F(PasswordJourney, ALostOrRefusedChangeLeavesTheOldPasswordInUse)
{
    struct change_case {
        std::optional<Fault> fault; // else a refusal without a reason
        const char* shown;
    };
    const change_case cases[] = {
        {Fault::Silence, "系统不会自动重发"},
        {Fault::Drop, "系统不会自动重发"},
        {std::nullopt, "修改交易密码失败!"},
    };
    Start();
    OpenPasswordPage();
    const int code = Centre().CodeOf(StructId::ChangeTradePassword);
    for (const change_case& c : cases) {
        const size_t before = Centre().Requests(StructId::ChangeTradePassword).size();
        if (c.fault)
            Centre().Inject(*c.fault, code);
        else
            Centre().Script(StructId::ChangeTradePassword, [](const WtLine&) { return CWtCommon::Failure(-1, {}); });
        Answer(c.shown);
        Change(kPracticePassword, kNewPassword, kNewPassword);
        if (c.fault == Fault::Silence) {
            ASSERT_TRUE(
                Eventually([&] { return Centre().Requests(StructId::ChangeTradePassword).size() == before + 1; }));
            // A second Enter while the change is out sends nothing.
            Press(Qt::Key_Return);
            Clock::Advance(g_tradeSettings.answerTimeout);
        }
        ASSERT_TRUE(Eventually([&] { return AllAnswered() && Page().IsReady(); })) << c.shown;
        EXPECT_TRUE(PromptTexts().back().contains(c.shown)) << c.shown;
        // The centre may have made the change whose answer was lost; the customer then asks it to undo that.
        if (c.fault) {
            Customer().tradePassword = kPracticePassword;
            Reconnect();
        }
        EXPECT_EQ(Centre().Requests(StructId::ChangeTradePassword).size(), before + 1);
        EXPECT_EQ(MainSession().login.password, SealPasswordCopy(kPracticePassword));
        EXPECT_EQ(Get<CSafeEdit>("currentPassword").Length(), 0);
        EXPECT_TRUE(Get("change").isEnabled());
    }
}

// Every file that the library wrote, the log among them, every window's title and every text on the screen.
TEST_F(PasswordJourney, NoPasswordIsShownLoggedOrStored)
{
    const QStringList secrets = {kPracticePassword, kFundPassword, kBankPassword, kNewPassword};
    Start();
    g_tradeSettings.writeLog = true;
    OpenTransfer();
    Choose("direction", "证券转银行");
    Click("keyboard");
    Click("bankPassword");
    TypeOnKeyboard(kBankPassword);
    Type("fundPassword", kFundPassword);
    Transfer("100", "转帐成功");
    OpenBalance();
    Type("bankPassword", kBankPassword);
    Type("fundPassword", kFundPassword);
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually([&] { return !Get<QLabel>("balance").text().isEmpty(); }));
    OpenPasswordPage();
    Answer("交易密码已经更改");
    Change(kPracticePassword, kNewPassword, kNewPassword);
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();

    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        shown << window->windowTitle();
        for (const QLabel* label : window->findChildren<QLabel*>())
            shown << label->text();
        for (const QLineEdit* edit : window->findChildren<QLineEdit*>())
            shown << edit->text() << edit->displayText();
    }
    QDirIterator files(g_tradeUserDir, QDir::Files, QDirIterator::Subdirectories);
    QStringList written;
    while (files.hasNext())
        written << files.next();
    ASSERT_TRUE(written.contains(g_tradeLogPath) || FileExists(g_tradeLogPath));
    written << g_tradeLogPath;
    for (const QString& secret : secrets) {
        EXPECT_FALSE(shown.join('\n').contains(secret)) << secret.toStdString();
        for (const QString& path : written)
            EXPECT_FALSE(ReadFile(path).value_or(QByteArray()).contains(secret.toLatin1())) << path.toStdString();
    }
}

TEST_F(ServicesJourney, AnAgreementIsReadBeforeItIsOpenedOrCancelled)
{
    Start();
    ChooseFunction("开通业务");
    Settle();
    auto& names = Get<QComboBox>("agreement");
    ASSERT_EQ(names.count(), 2);
    ASSERT_TRUE(Eventually([&] { return !Get<QPlainTextEdit>("agreementText").toPlainText().isEmpty(); }));
    EXPECT_TRUE(Get<QPlainTextEdit>("agreementText").toPlainText().startsWith("创业板市场投资风险揭示书"));
    EXPECT_FALSE(Get("open").isEnabled());

    Click("agreed");
    Answer("您确认要开通创业板交易协议协议吗?", Button::No);
    Click("open");
    EXPECT_TRUE(Centre().Requests(StructId::Agreement).empty());
    Answer("您确认要开通");
    Answer("创业板交易协议开通成功!");
    Click("open");
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();
    EXPECT_TRUE(Customer().agreements.contains(0));
    Answer("您确认要开通");
    Answer("该协议已经开通");
    Click("open");
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();

    // The same agreement again asks for nothing; another one is fetched and must be read anew.
    const size_t asked = Centre().Requests(StructId::AgreementText).size();
    Choose("agreement", "创业板");
    EXPECT_EQ(Centre().Requests(StructId::AgreementText).size(), asked);
    Choose("agreement", "风险警示");
    ASSERT_TRUE(Eventually([&] { return Centre().Requests(StructId::AgreementText).size() == asked + 1; }));
    EXPECT_FALSE(Get<QCheckBox>("agreed").isChecked());
    EXPECT_FALSE(Get("cancel").isEnabled());

    g_serverOptions.noCancel = true;
    ASSERT_TRUE(Eventually([] { return !IsRequestBusy(); }));
    OpenPage(PageId::Agreements, "开通业务");
    Settle();
    EXPECT_FALSE(FindWidget("cancel"));
    EXPECT_TRUE(FindWidget("open"));
}

TEST_F(ServicesJourney, DetailsAreFetchedChangedAndFollowTheAccount)
{
    LogIn();
    AddAccount();
    ShowWindow();
    ChooseFunction("修改资料");
    Settle();
    EXPECT_EQ(Get<QLineEdit>("mobile").text(), "13900000001");
    EXPECT_EQ(Get<QLineEdit>("name").text(), "");

    // What the page marks as needed for a change is asked for before anything goes out.
    const size_t asked = Centre().Received(practice::TradingCentre::CodeOf(StructId::ClientInfo)).size();
    Type("mobile", "13911112222");
    Answer("请输入用户姓名!");
    Click("change");
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_TRUE(Get<QLineEdit>("name").hasFocus());
    Type("name", "某某");
    Answer("请输入证件号码!");
    Click("change");
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_TRUE(Get<QLineEdit>("documentNumber").hasFocus());
    EXPECT_EQ(Centre().Received(practice::TradingCentre::CodeOf(StructId::ClientInfo)).size(), asked);

    Type("documentNumber", "110101190001010000");
    Answer("您确认要修改自己的个人资料吗?");
    Answer("姓名或证件号码与开户资料不符");
    Click("change");
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();
    EXPECT_EQ(Customer().details.mobile, "13900000001");

    Type("name", Customer().name);
    Type("documentNumber", Customer().details.documentNumber);
    Answer("您确认要修改自己的个人资料吗?");
    Answer("修改资料成功!");
    Type("email", "new@example.com");
    Press(Qt::Key_Return);
    ASSERT_TRUE(Eventually(AllAnswered));
    Settle();
    EXPECT_EQ(Customer().details.mobile, "13911112222");
    EXPECT_EQ(Customer().details.email, "new@example.com");

    // Another account's page starts empty and shows that account's details.
    Centre().Customers().at(1).details.mobile = "13800000002";
    ChooseAccount(kSecondAccount);
    Settle();
    EXPECT_EQ(Get<QLineEdit>("name").text(), "");
    EXPECT_EQ(Get<QLineEdit>("mobile").text(), "13800000002");
}

// Enter, Tab and the arrows go from edit to edit; past the e-mail, the last one, each of them asks for the change.
TEST_F(ServicesJourney, TheDetailsKeysMoveOnAndTheLastEditStartsTheChange)
{
    Start();
    OpenPage(PageId::ClientInfo, "修改资料");
    Settle();
    const size_t asked = Centre().Requests(StructId::ClientInfo).size();
    const struct {
        const char* from;
        Qt::Key key;
        const char* to;
    } moves[] = {
        {"name", Qt::Key_Return, "documentNumber"}, {"documentNumber", Qt::Key_Down, "mobile"},
        {"mobile", Qt::Key_Tab, "phone"},           {"address", Qt::Key_Enter, "email"},
        {"email", Qt::Key_Up, "address"},           {"name", Qt::Key_Up, "name"},
    };
    for (const auto& [from, key, to] : moves) {
        Get(from).setFocus();
        Press(key);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), to) << from << " " << key;
    }
    Type("name", Customer().name);
    Type("documentNumber", Customer().details.documentNumber);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down}) {
        Get("email").setFocus();
        Answer("您确认要修改自己的个人资料吗?", Button::Cancel);
        Press(key);
        EXPECT_TRUE(AllAnswered()) << key;
    }
    Settle();
    EXPECT_EQ(Centre().Requests(StructId::ClientInfo).size(), asked);
}

class WebsiteJourney : public ServicesJourney {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_site.Listen());
        Centre().Options().remoteSettings.SetInt("WTFUNC", "WZYHZC", 1);
        Centre().Options().remoteSettings.SetText("WTCONTROL", "REGISTERURL",
                                                  Format("http://127.0.0.1:%d/verify?", m_site.Port()));
        Start();
        OpenPage(PageId::WebUserBinding, "网站用户绑定");
        Settle();
    }

    void Bind(const QString& user, const QString& password, const QString& result)
    {
        Type("webUser", user);
        Type("webPassword", password);
        Answer(result);
        Press(Qt::Key_Return);
        ASSERT_TRUE(Eventually(AllAnswered));
        EXPECT_TRUE(Get("submit").isEnabled());
    }

    practice::VerifyServer m_site;
};

TEST_F(WebsiteJourney, TheSiteTellsWhetherTheUserIsBound)
{
    Bind("李&x=1", "web-pass", "网站用户绑定成功");
    ASSERT_EQ(m_site.Targets().size(), 1u);
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash("web-pass", QCryptographicHash::Md5).toHex().toUpper().toBase64());
    EXPECT_EQ(QString::fromLatin1(m_site.Targets()[0]), Format("/verify?USER=%%C0%%EE%%26x%%3D1&PASS=%s&YYB=%d&UID=%s",
                                                               digest, MainSession().branch_no, kFirstAccount));
    EXPECT_TRUE(ReadFile(TradeCacheDir() + kFirstAccount + ".xml").value_or("").contains("<msg>"));
    EXPECT_EQ(Get<QLineEdit>("webUser").text(), "李&x=1");

    // Only the first 32 characters of a password count.
    Bind("u", QString(32, 'a') + "bcdefgh", "网站用户绑定成功");
    Bind("u", QString(32, 'a'), "网站用户绑定成功");
    EXPECT_EQ(m_site.Targets()[1], m_site.Targets()[2]);
}

TEST_F(WebsiteJourney, AFailingSiteIsReported)
{
    m_site.options.status = 404;
    Bind("u", "p", "打开网页文件出错,错误码:404");
    m_site.options = {.body = "<verify><ret><code>1</code></ret></verify>"};
    Bind("u", "p", "数据格式返回不正确,xml解析失败!");
    g_serverOptions.website.registerUrl.clear();
    Bind("u", "p", "不能找到网页文件.");
    g_serverOptions.website.registerUrl = "file:///etc/passwd?";
    Bind("u", "p", "不能找到网页文件.");
    EXPECT_EQ(m_site.Targets().size(), 2u);
}

class FundAccountJourney : public ServicesJourney {
protected:
    void OpenFundAccountPage(PageId id = PageId::OpenFundAccount)
    {
        OpenPage(id, id == PageId::OpenFundAccount ? "基金开户" : "理财开户");
        ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); }));
        Settle();
    }

    static QStringList Items(const QString& combo)
    {
        QStringList items;
        for (int n = 0; n < Get<QComboBox>(combo).count(); ++n)
            items << Get<QComboBox>(combo).itemText(n);
        return items;
    }

    void Submit(const QString& result)
    {
        Answer(result);
        Click("submit");
        ASSERT_TRUE(Eventually(AllAnswered));
        Settle();
    }
};

TEST_F(FundAccountJourney, TheDataOnFileIsCompletedAndSentWithTheApplication)
{
    Start();
    OpenFundAccountPage();
    EXPECT_EQ(Items("company"), QStringList({"81 模拟甲基金公司", "82 模拟乙基金公司", "000099 模拟深圳基金公司",
                                             "000019 模拟上海基金公司"}));
    EXPECT_EQ(Get<QLabel>("customerNumber").text(), kFirstAccount);
    EXPECT_EQ(Get<QLabel>("idNumber").text(), Customer().details.documentNumber);
    EXPECT_EQ(Get<QLineEdit>("address").text(), Customer().details.address);
    EXPECT_EQ(Get<QComboBox>("statementDelivery").currentText(), "按月寄送");
    EXPECT_FALSE(Get("holder").isEnabled());

    Choose("company", "000099");
    EXPECT_TRUE(Get("holder").isEnabled());
    QStringList shenzhen;
    for (const practice::centre::Holder& holder : Customer().holders)
        if (!practice::centre::IsShanghai(holder.board))
            shenzhen << holder.code;
    EXPECT_EQ(Items("holder").mid(1), shenzhen);
    Choose("company", "000019");
    EXPECT_GT(Items("holder").size(), 1);
    Choose("holder", "A");
    Choose("openingKind", "已经其他渠道开户");
    Type("companyAccount", "F123");
    Type("address", "   ");
    Answer("请输入详细地址!");
    Click("submit");
    Type("address", "上海市模拟路2号");
    Submit("基金开户请求提交成功!");
    EXPECT_TRUE(Customer().openedCompanyAccounts.contains("000019"));
    const practice::CentreRequest sent = Centre().Requests(StructId::FundAccountForm).back();
    EXPECT_EQ(sent.Text(F::FundCompany), "000019");
    EXPECT_EQ(sent.Text(F::Address), "上海市模拟路2号");
    EXPECT_EQ(sent.Text(F::OpeningKind), "1");
    EXPECT_EQ(sent.Text(F::CompanyAccount), "F123");
    EXPECT_EQ(sent.Text(F::StatementDelivery), "2");
    EXPECT_EQ(sent.Text(F::CustomerData), "KH01");
    EXPECT_TRUE(sent.Text(F::HolderCode).startsWith('A'));
    EXPECT_EQ(sent.Text(F::AccountType), "1");

    // A field stops at the centre's width in GBK bytes: 41, twenty characters of Chinese.
    Type("address", QString("上海市模拟路").repeated(4));
    EXPECT_EQ(Get<QLineEdit>("address").text(), QString("上海市模拟路").repeated(4).left(20));
    Type("address", "上海市模拟路2号");
    Type("postcode", "2000.1");
    const size_t applications = Centre().Requests(StructId::FundAccountForm).size();
    // The refusal names the field, among the many of the page.
    Answer("邮政编码只能由数字组成!");
    Click("submit");
    Settle();
    EXPECT_EQ(Get<QLineEdit>("postcode").text(), "2000.1");
    EXPECT_EQ(Centre().Requests(StructId::FundAccountForm).size(), applications);
    Type("postcode", "200001");
    Submit("基金开户失败!已经在该公司开户");
    EXPECT_TRUE(Get("submit").isEnabled());
}

TEST_F(FundAccountJourney, WealthCompaniesAndAMissingDocumentNumber)
{
    Customer().details.documentNumber.clear();
    Start();
    OpenFundAccountPage(PageId::OpenWealthAccount);
    EXPECT_EQ(Items("company"), QStringList({"000088 模拟理财产品公司", "000099 模拟深圳基金公司"}));
    // Without a number on file the customer types name and number.
    EXPECT_EQ(Get<QLineEdit>("nameEdit").text(), Customer().name);
    Type("idEdit", "110101199001011234");
    Submit("理财开户请求提交成功!");
    EXPECT_EQ(Centre().Requests(StructId::FundAccountForm).back().Text(F::DocumentNumber), "110101199001011234");
    EXPECT_EQ(Centre().Requests(StructId::FundAccountForm).back().Text(F::HolderCode), "");
}

TEST_F(FundAccountJourney, TheShortApplicationAsksForWhatTheCentreDoesNotKeep)
{
    Centre().Options().remoteSettings.SetInt("WTCONTROL", "NOQUERYJJKH", 1);
    Start();
    OpenPage(PageId::OpenFundAccount, "基金开户");
    ASSERT_TRUE(Eventually([&] { return Get<QComboBox>("company").count() == 5; }));
    Settle();
    Choose("company", "000099");
    Answer("请输入开户姓名");
    Click("submit");
    Type("name", Customer().name);
    EXPECT_FALSE(TakesComposition(Get("idNumber"))); // digits and an X, typed as they are
    Type("idNumber", Customer().details.documentNumber);
    Type("phone", "010-1");
    Type("mobile", "139");
    Submit("基金开户成功!");
    EXPECT_TRUE(Centre().Requests(StructId::FundAccountForm).back().Text(F::Mode) == "1");
    Submit("已经在该公司开户");
    Centre().Script(StructId::FundAccountForm, [](const WtLine&) { return CWtCommon::Failure(-1, {}); });
    Submit("基金开户失败!");
}

TEST_F(FundAccountJourney, ARefusedCompanyListLeavesThePageReadyToAskAgain)
{
    Start();
    Centre().Spoil(Mishap::Refusal, practice::TradingCentre::CodeOf(StructId::FundCompanies));
    Answer(practice::TradingCentre::kMishapText);
    OpenPage(PageId::OpenFundAccount, "基金开户");
    ASSERT_TRUE(Eventually([&] { return AllAnswered() && Page().IsReady(); }));
    EXPECT_EQ(Get<QComboBox>("company").count(), 0);
    EXPECT_TRUE(Get("submit").isEnabled());
    OpenFundAccountPage();
    EXPECT_EQ(Get<QComboBox>("company").count(), 4);
}

// Each page sends once, says nothing is done that was not, and is ready again, whatever the centre does.
TEST_F(FundAccountJourney, EveryPageIsReadyAgainWhateverTheCentreDoes)
{
    struct page_case {
        PageId id;
        const char* title;
        StructId request;
        std::function<void()> act;
        const char* refused; // what the page says of a refusal that gives no reason
    };
    const page_case cases[] = {
        {PageId::BankBalance, "银行余额", StructId::BankBalance,
         [] {
             Type("bankPassword", kBankPassword);
             Type("fundPassword", kFundPassword);
             Press(Qt::Key_Return);
         },
         "查询银行余额失败!"},
        {PageId::ClientInfo, "修改资料", StructId::ClientInfo, [] { Click("query"); }, "查询客户资料失败!"},
        {PageId::Agreements, "开通业务", StructId::Agreement,
         [] {
             if (!Get<QCheckBox>("agreed").isChecked())
                 Click("agreed");
             Answer("您确认要开通");
             Click("open");
         },
         "开通协议失败!"},
        {PageId::OpenFundAccount, "基金开户", StructId::FundAccountForm, [] { Click("submit"); }, "基金开户失败!"},
    };
    Start();
    AnswerAllOthers(Button::Ok);
    for (const page_case& page : cases) {
        OpenPage(page.id, page.title);
        ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); }));
        Settle();
        for (const std::optional<Fault> fault :
             {std::optional<Fault>(), std::optional(Fault::Drop), std::optional(Fault::Silence)}) {
            const size_t before = Centre().Requests(page.request).size();
            if (fault)
                Centre().Inject(*fault, practice::TradingCentre::CodeOf(page.request));
            else
                Centre().Spoil(Mishap::Refusal, practice::TradingCentre::CodeOf(page.request));
            page.act();
            ASSERT_TRUE(Eventually([&] { return Centre().Requests(page.request).size() == before + 1; })) << page.title;
            if (fault == Fault::Silence) {
                // A second Enter while the request runs sends nothing more.
                Press(Qt::Key_Return);
                Clock::Advance(g_tradeSettings.answerTimeout);
            }
            ASSERT_TRUE(Eventually([&] { return Page().IsReady(); })) << page.title;
            if (fault)
                Reconnect();
            Settle();
            EXPECT_EQ(Centre().Requests(page.request).size(), before + 1) << page.title;
            EXPECT_TRUE(page.id != PageId::OpenFundAccount || Get("submit", &Page()).isEnabled()) << page.title;
        }
        Centre().Script(page.request, [](const WtLine&) { return CWtCommon::Failure(-1, {}); });
        page.act();
        ASSERT_TRUE(Eventually([&] { return Page().IsReady() && !IsRequestBusy(); })) << page.title;
        Settle();
        EXPECT_TRUE(PromptTexts().back().contains(page.refused)) << page.title;
    }
    for (const QString& prompt : PromptTexts())
        EXPECT_FALSE(prompt.contains("成功")) << prompt.toStdString();
}

} // namespace
