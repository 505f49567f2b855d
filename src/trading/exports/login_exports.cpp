// The exports that log the customer in, and the certificate manager.

#include "platform/gbk.h"
#include "trading/exports/qx.h"
#include "trading/login/login_dlg.h"
#include "trading/login/login_progress_dlg.h"
#include "trading/login/security/cert_manage_dlg.h"
#include "trading/pages/page_host.h"
#include "trading/session/library_lifetime.h"
#include "trading/session/settings/trade_settings.h"

#include <QApplication>

namespace {

constexpr int kMainSlot = 0;
constexpr int kMaxResultWidth = 254;
constexpr int kCertificateManager = 1;
constexpr char kNotPreparedText[] = "登录环境准备失败!";

QString g_loginResultText;

template <size_t N>
QByteArrayView FieldOf(const char (&field)[N])
{
    return {field, qsizetype(strnlen(field, N))};
}

// In place: a copy of the record would hold the passwords too.
host_login TakeRecord(const login_record& record)
{
    const auto mode = SecurityMode(record.securityMode);
    const bool hasSecret = mode == SecurityMode::PassPhrase || mode == SecurityMode::Certificate;
    const auto text = [](const auto& field) { return FromGbk(FieldOf(field)); };
    return {AccountType(record.accountType),
            {text(record.bankKeys[0]), text(record.bankKeys[1]), text(record.bankKeys[2])},
            text(record.account),
            SealPasswordCopy(FieldOf(record.password)),
            hasSecret ? mode : SecurityMode::VerificationCode,
            hasSecret ? SealPasswordCopy(FieldOf(record.secondSecret)) : sealed_password(),
            text(record.branchCode)};
}

template <typename Dialog>
LoginProblem RunLogin(const auto& subject, QWidget* owner)
{
    Modal<Dialog> dialog(subject, kMainSlot, owner);
    if (dialog.Run())
        return std::nullopt;
    return dialog.Exists() ? dialog->ResultText() : kLoginCancelledText;
}

LoginProblem LogIn(const login_record* record, QWidget* owner)
{
    const bool isSetUp = !g_resourceLibrary.isEmpty();
    const bool shellMode = g_shellMode;
    if (!isSetUp || (!shellMode && !record)) {
        if (shellMode)
            TradeMessageBox(kNotPreparedText);
        return kNotPreparedText;
    }
    PrepareTradeLogin();
    if (shellMode)
        return RunLogin<CLoginDlg>(owner ? LoginPurpose::Verification : LoginPurpose::FirstAccount, owner);
    return RunLogin<CLoginProgressDlg>(TakeRecord(*record), owner);
}

} // namespace

int QX_Login(short, short count, const char* records, QWidget* owner)
{
    ExitTrading();
    const LoginProblem problem = LogIn(count > 0 ? reinterpret_cast<const login_record*>(records) : nullptr, owner);
    g_loginResultText = problem.value_or("处理正常.");
    if (problem) {
        CloseAllSessions();
        return 0;
    }
    LoadServerOptions();
    return 1;
}

void QX_GetLoginRet(char* buffer)
{
    if (buffer)
        qstrcpy(buffer, ToGbk(LeftGbk(g_loginResultText, kMaxResultWidth)).constData());
}

void QX_GetDlg(int which)
{
    if (which == kCertificateManager)
        Modal<CCertManageDlg>(QApplication::activeWindow()).Run();
}
