#include "login_dlg_fixture.h"
#include "platform/format.h"
#include "trading/login/accounts/account_map.h"
#include "trading/session/rules/order_texts.h"
#include "trading/session/rules/password_rules.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>

namespace {

class Accounts : public LoginDialog {
protected:
    static CAccountBox& Box() { return Get<CAccountBox>("account"); }

    static void ListBroker(const QString& section, const QStringList& branches)
    {
        SetBroker(section, "YYBNum", QString::number(branches.size()));
        for (int n = 0; const QString& branch : branches)
            SetBroker(section, Format("YYB_KQVID%d", ++n), branch);
    }

    void BeBirx()
    {
        SetIni(g_connectCfgPath, "Version", "NewJy", "3");
        InitEnvironment();
    }
};

TEST_F(Accounts, EachTypeRemembersItsOwnWithTheLatestFirst)
{
    Open();
    ASSERT_TRUE(Submit());
    EXPECT_EQ(Saved("GDDM", "TOTALSHHY"), "");
    Open();
    Click("remember");
    ASSERT_TRUE(Submit());
    Open();
    FillLogin(kSecondAccount);
    Click("ok");
    Type("account", "999"); // too late to be the one that logged in
    ASSERT_TRUE(LogsIn());
    EXPECT_EQ(Saved("GDDM", "TOTALSHHY"), "02");
    EXPECT_EQ(Saved("GDDM", "SHHY01"), "10000002,0");

    SetIni(TradeSettingsPath(), "GDDM", "TOTALSHAG", "1");
    SetIni(TradeSettingsPath(), "GDDM", "SHAG1", "A100000001,0");
    Open();
    Choose("accountType", "沪Ａ股东");
    EXPECT_EQ(Get<QLabel>("accountLabel").text(), "上海A股股东:");
    EXPECT_EQ(Box().Listed(), (SavedAccounts{{kSecondAccount}, {"A100000001"}}));
    // An account is typed as it is, whatever state the input method is in.
    EXPECT_FALSE(TakesComposition(Box()));
    EXPECT_FALSE(TakesComposition(*Box().lineEdit()));
}

// While another program holds the folder, the account that the user asked to be remembered is told as not saved; it
// is offered again for the run, and the next login that can save writes it.
TEST_F(Accounts, ARememberedAccountThatCannotBeSavedIsToldAndKeptForTheRun)
{
    Open();
    Click("remember");
    {
        const HeldFolder held(QFileInfo(TradeSettingsPath()).absolutePath());
        Answer("设置文件写入失败,这些设置只在本次运行中有效!\n另一个程序正在写入这个文件夹");
        ASSERT_TRUE(Submit());
    }
    EXPECT_EQ(Saved("GDDM", "TOTALSHHY"), "");
    Open();
    EXPECT_TRUE(Get<QCheckBox>("remember").isChecked());
    EXPECT_EQ(Box().Listed(), (SavedAccounts{{kFirstAccount}}));
    ASSERT_TRUE(Submit());
    EXPECT_EQ(Saved("GDDM", "SHHY01"), QString(kFirstAccount) + ",0");
}

TEST_F(Accounts, TheOneListKeepsTypeAndBranchAndNeverPassesFifty)
{
    SetIni(g_connectCfgPath, "OTHER", "ALLONESAVE", "1");
    ListBroker("YYB", {"0101,0,城东", "0202,0,城西"});
    SetIni(TradeSettingsPath(), "Other", "SAVEZH", "1");
    SetIni(TradeSettingsPath(), "SAVEZHINFO", "NUM", "1000");
    SetIni(TradeSettingsPath(), "SAVEZHINFO", "LASTSEL", "49");
    for (int n = 1; n <= 60; ++n)
        SetIni(TradeSettingsPath(), "SAVEZHINFO", Format("ZH_%d", n), n == 3 ? "10000002,0,0," : Format("A%d,2,1,", n));
    Open();
    EXPECT_EQ(Box().count(), 50);
    EXPECT_EQ(Box().Account(), "A50");
    EXPECT_EQ(Get<QComboBox>("accountType").currentText(), "沪Ａ股东");
    EXPECT_EQ(Get<QComboBox>("branch").currentText(), "城西");

    Choose("account", kSecondAccount);
    Choose("branch", "城西");
    ASSERT_TRUE(Submit(kSecondAccount));
    EXPECT_EQ(MainSession().branch_no, 202);
    EXPECT_EQ(MainSession().branchName, "城西");
    EXPECT_EQ(Saved("SAVEZHINFO", "ZH_3"), "10000002,0,1,");
    Open();
    ASSERT_TRUE(Submit(kFirstAccount));
    EXPECT_EQ(Saved("SAVEZHINFO", "NUM"), "50");
    EXPECT_EQ(Saved("SAVEZHINFO", "LASTSEL"), "2");
}

TEST_F(Accounts, AMaskedAccountIsNeverShownNorMistakenForAnother)
{
    Open();
    Click("remember");
    ASSERT_TRUE(Submit(kSecondAccount));
    Open();
    Click("protect");
    EXPECT_EQ(Box().currentText() + Box().itemText(0), QString(16, '*'));
    Type("account", "1000,12");
    EXPECT_EQ(Box().Account(), "12");
    Press(Qt::Key_Left);
    EXPECT_EQ(Box().Account(), "");
    TypeKeys(QString(25, '7'));
    EXPECT_EQ(Box().currentText(), QString(20, '*'));
    ASSERT_TRUE(Submit(kFirstAccount));
    EXPECT_EQ(MainSession().account, kFirstAccount);

    Open();
    EXPECT_EQ(Box().currentText(), "********");
    Box().setFocus();
    Press(Qt::Key_PageDown);
    Click("protect");
    EXPECT_EQ(Box().currentText(), kSecondAccount);
}

TEST_F(Accounts, AFundAccountIsCompletedByItsBranchsCode)
{
    ListBroker("YYB", {"0101,0,城东证券营业部（中山路）"});
    SetBroker("Other", "ZJZHMaxLen", "10");
    SetBroker("VYYB", "MAXACCOUNTLEN", "8");
    SetBroker("SECURE", "KQVCA", "0");
    SetBroker("SECURE", "AuthPass", "0");
    SetBroker("SECURE", "AqfsCombo", "0");
    Open();
    EXPECT_FALSE(FindWidget("securityMode"));
    for (const auto& [typed, completed] : {std::pair{"123", "0101000123"}, {"a123456789", "A1234567"}}) {
        Type("account", typed);
        Press(Qt::Key_Down);
        EXPECT_EQ(Box().currentText(), completed);
    }
    Screenshot(Dialog(), "trade_login_branches");
}

TEST_F(Accounts, ABankAccountNamesItsBank)
{
    SetBroker("SC", "BANKNUM", "2");
    SetBroker("SC", "BANK_1", "甲银行,A,1,X");
    SetBroker("SC", "BANK_2", "乙银行,Z,2,Y");
    Open();
    EXPECT_FALSE(FindWidget("branch"));
    Choose("accountType", "银行帐号");
    Choose("branch", "乙银行");
    FillLogin("12345678");
    Answer("请在该银行帐号前面加区号!");
    Click("ok");
    EXPECT_EQ(Centre().ConnectionCount(), 0);

    Type("account", "01012345678");
    AnswerAllOthers(Button::Ok);
    Click("ok");
    ASSERT_TRUE(Eventually([] { return !MainSession().login.account.isEmpty(); }));
    EXPECT_EQ(MainSession().login.type, AccountType::Bank);
    EXPECT_EQ(MainSession().login.bankIndex, 1);
}

TEST_F(Accounts, LeadingDigitsFindTheVirtualBranch)
{
    BeBirx();
    ListBroker("VYYB", {"1-5", "20-29;10-12"});
    SetBroker("VYYB", "HEADLEN", "2");
    Open();
    const auto match = [](const QString& account, ShortAccounts rule = ShortAccounts::OwnBranch) {
        const auto found = MatchVirtualBranch(account, rule);
        return found ? Format("%s@%d", found->account, found->branchNo) : "none";
    };
    EXPECT_EQ(match("3123456"), "03123456@1");
    EXPECT_EQ(match("29000000"), "29000000@2");
    EXPECT_EQ(match("123456"), "123456@3");
    EXPECT_EQ(match("123456", ShortAccounts::ByDigits), "123456@2");

    FillLogin("30000000");
    Answer("帐号不存在,匹配营业部失败");
    Click("ok");
    ASSERT_TRUE(SaveAccountMap({{"77", "城东", kFirstAccount}}));
    ASSERT_TRUE(Submit("77"));
    EXPECT_EQ(MainSession().account, kFirstAccount);
    EXPECT_EQ(MainSession().branch_no, 2);
}

TEST_F(Accounts, OldAccountsAreCompletedByTheirBranchsRule)
{
    const struct {
        const char* account;
        int branch, rule;
        std::optional<QString> expected;
    } cases[] = {
        {"123", 18, 1, "22000123"},    {"123456789", 18, 1, "223456789"}, {"123", 21, 1, "123"},
        {"123", 63, 2, "78000123"},    {"78000000", 63, 2, ""},           {"123", 18, 2, "123"},
        {"1000000", 17, 3, "1000000"}, {"1000001", 17, 3, "21100001"},    {"99999", 39, 3, "50299999"},
        {"100000", 40, 3, "53100000"}, {"123", 18, 0, std::nullopt},      {"123", 18, 4, std::nullopt},
    };
    for (const auto& [account, branch, rule, expected] : cases)
        EXPECT_EQ(CompleteAccountByBranch(account, branch, rule), expected) << account << " " << branch;
}

TEST_F(Accounts, TheMapDialogHandsTheNewAccountToTheLogin)
{
    BeBirx();
    QStringList branches(17, "1,0,无规则");
    ListBroker("YYB", branches << "18,1,城东"
                               << "19,7,城西");
    Open();
    WhenShown map("旧帐号转新帐号", [](QWidget& window) {
        EXPECT_EQ(Get<QComboBox>("branch").count(), 2);
        Answer("帐号长度最大为8位");
        // An account with a key it does not take is refused whole, never listed as the rest of it.
        Answer("请只输入字母和数字。");
        for (const char* account : {"123456789", "12-3", "5", "123"}) {
            Type("account", account);
            Press(Qt::Key_Return);
        }
        Choose("branch", "城西");
        Type("account", "9");
        Answer("该营业部没有配置补号规则");
        Click("add");
        Screenshot(window, "trade_account_map");

        auto& list = Get<QTreeWidget>("list");
        Answer("请选择要删除的记录.");
        Click("delete");
        list.setCurrentItem(list.topLevelItem(0));
        Answer("您确定要删除选中的记录吗?");
        Click("delete");
        const QPoint row = list.visualItemRect(list.topLevelItem(0)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
    });
    ChooseHelp("旧帐号转新帐号");
    EXPECT_EQ(Box().Account(), "22000123");
    EXPECT_EQ(Saved("SETACCOUNT", "ACCOUNT1"), "123,城东,22000123,");
    EXPECT_EQ(LoadAccountMap().size(), 1u);
}

TEST_F(Accounts, SimplePasswordsAndOrderWords)
{
    for (const char* simple : {"ab9x7", "111x9z", "123x9z", "cbax9z"})
        EXPECT_TRUE(IsPasswordSimple(SealPasswordCopy(simple))) << simple;
    for (const char* sound : {"135790", "112233", "121x9z"})
        EXPECT_FALSE(IsPasswordSimple(SealPasswordCopy(sound))) << sound;

    EXPECT_EQ(GetDirectionText(1) + GetDirectionText(-1) + GetOffsetFlagText(2) + GetOffsetFlagText(3),
              "卖出买入平今开仓");
    EXPECT_EQ(GetOffsetFlagFromText("平今"), 2);
    EXPECT_EQ(GetHedgeFlagFromText("保值") + GetDirectionFromText("别的"), 1);
}

} // namespace
