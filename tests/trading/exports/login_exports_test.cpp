#include "platform/format.h"
#include "support/trading/login_input.h"
#include "trading/exports/qx.h"

#include <QFile>

using namespace practice;

namespace {

login_record RecordFor(const char* password = kPracticePassword)
{
    login_record record{.accountType = 8, .securityMode = 1};
    qstrcpy(record.account, kFirstAccount);
    qstrcpy(record.password, password);
    return record;
}

class HostLogin : public TradingFixture {
protected:
    HostLogin() { InitEnvironment(false); }

    static QString LogInWith(const login_record& record, short count = 1)
    {
        const int result = QX_Login(0, count, reinterpret_cast<const char*>(&record), nullptr);
        char text[QX_TEXT_SIZE];
        QX_GetLoginRet(text);
        EXPECT_EQ(QX_GetJyStatus(nullptr, nullptr), result);
        return Format("%d %s", result, FromGbk(text));
    }
};

TEST_F(HostLogin, TheRecordNamesBankBranchAndPassPhrase)
{
    SetIni(BranchConfigPath(), "SC", "BANKNUM", "2");
    SetIni(BranchConfigPath(), "SC", "BANK_2", "乙银行,12345678,B,C");
    SetIni(BranchConfigPath(), "YYB", "YYBNum", "1");
    SetIni(BranchConfigPath(), "YYB", "YYB_KQVID1", "000123,0,城东");
    EXPECT_EQ(LogInWith(RecordFor()), "1 处理正常.");
    EXPECT_EQ(MainSession().login.bankIndex, -1);
    EXPECT_EQ(MainSession().branch_no, 0);

    Centre().FirstCustomer().security.services |= int(SecurityMode::PassPhrase);
    Centre().FirstCustomer().security.passPhrase = "tern92";
    login_record record = RecordFor();
    record.securityMode = 2;
    qstrcpy(record.secondSecret, "tern92");
    std::memcpy(record.bankKeys, "12345678B\0\0\0\0\0\0\0C", 17);
    std::memcpy(record.branchCode, "000123", 6);
    EXPECT_EQ(LogInWith(record), "1 处理正常.");
    EXPECT_EQ(MainSession().login.bankIndex, 1);
    EXPECT_EQ(MainSession().branch_no, 123);

    Centre().Options().securityService = false;
    EXPECT_TRUE(LogInWith(record).startsWith("0 交易中心不支持安全认证服务"));
}

TEST_F(HostLogin, TheHostIsToldWhyItFailed)
{
    EXPECT_EQ(LogInWith(RecordFor(), 0), "0 登录环境准备失败!");
    EXPECT_TRUE(LogInWith(RecordFor("000000")).contains("密码"));
    {
        Centre().ForgetReceived();
        Centre().Inject(Fault::Silence, centre::kLogin);
        WhenShown progress("loginProgress", [&](QWidget& window) {
            EXPECT_TRUE(Eventually([&] { return !Centre().Received(centre::kLogin).empty(); }));
            Screenshot(window, "trade_login_progress");
            Click("cancel");
        });
        EXPECT_EQ(LogInWith(RecordFor()), "0 登录被取消!");
    }
    Centre().Stop();
    EXPECT_EQ(LogInWith(RecordFor()), "0 连接交易中心失败!");

    SetIni(BranchConfigPath(), "VYYB", "YYBNum", "1");
    Answer("帐号不存在");
    EXPECT_EQ(LogInWith(RecordFor()), "0 帐号不存在,匹配营业部失败");
}

TEST_F(TradingFixture, TheRealLibraryLogsInByItsDialogAndFromARecord)
{
    Module library(BuiltFile("qx.so"));
    ASSERT_TRUE(library.IsLoaded()) << library.Error();
#define CALL(function) library.Find<decltype(function)>(#function)
    const QByteArray home = QFile::encodeName(TestDirectory());
    const login_record record = RecordFor();
    for (const int shellMode : {1, 0}) {
        ASSERT_EQ(CALL(QX_Init_Environment)("kqv", home, home + "T0002", home + "connect.cfg", shellMode), 1);
        std::optional<WhenShown> dialog;
        if (shellMode)
            dialog.emplace("login", [](QWidget&) {
                FillLogin();
                Click("ok");
            });
        ASSERT_EQ(CALL(QX_Login)(0, 1, reinterpret_cast<const char*>(&record), nullptr), 1);
        int port = 0;
        EXPECT_EQ(CALL(QX_GetJyStatus)(nullptr, &port), QX_LOGGED_IN);
        EXPECT_EQ(port, Centre().Port());
        EXPECT_FALSE(MainSession().IsInUse()) << "the library shares its state with its host";

        WhenShown manager("证书管理", [](QWidget&) { Click("cancel"); });
        CALL(QX_GetDlg)(1);
        EXPECT_EQ(CALL(QX_Uninit)(), 1);
    }
#undef CALL
}

} // namespace
