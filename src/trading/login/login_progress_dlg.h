// The login without input, for a host that hands the account over: a banner, a status line and Cancel.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/session/login/login_sequence.h"

#include <array>

// The host's login record, its secrets sealed.
struct host_login {
    AccountType type = AccountType::FundAccount;
    std::array<QString, 3> bankKeys;
    QString account;
    sealed_password password;
    SecurityMode securityMode = SecurityMode::VerificationCode;
    sealed_password secondSecret;
    QString branchCode;
};

// Accepted when the account has logged in.
class CLoginProgressDlg : public CTradeDialog {
public:
    CLoginProgressDlg(const host_login& record, int slot, QWidget* parent);

    // Why it was rejected.
    const QString& ResultText() const { return m_resultText; }

    void reject() override;

private:
    void Start(const host_login& record);
    void Fail(const QString& text);

    CLoginSequence m_login;
    QString m_resultText = kLoginCancelledText;
};
