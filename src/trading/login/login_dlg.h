// The login dialog: for the shell's first account, and for further ones in any host.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/login/accounts/account_entry.h"
#include "trading/login/comm/update_check.h"
#include "trading/login/login_skin.h"
#include "trading/login/security/security_entry.h"
#include "trading/session/login/login_sequence.h"

class QLabel;

enum class LoginPurpose {
    FirstAccount,
    Verification, // the same, for the terminal's sake: only this installation's broker will do
    AddAccount,
};

// Modal. The slot of the account that has logged in; it is not yet the current one. Nothing after a failure, which the
// user has been told, and when every slot is in use.
std::optional<int> RunAddAccountDlg(QWidget* parent);

// Accepted when the account has logged in. A failure leaves it open for another attempt, except for a further account.
class CLoginDlg : public CTradeDialog {
public:
    CLoginDlg(LoginPurpose purpose, int slot, QWidget* parent);

    // Why it was rejected.
    const QString& ResultText() const { return m_resultText; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsAdding() const { return m_purpose == LoginPurpose::AddAccount; }
    QString Caption() const;
    QString Invitation() const;

    void LayOut();
    QLayout* MakeInputs();
    QLabel* MakePracticeAccountsLabel();
    QLayout* MakeButtons();
    void SetUpKeys();
    void ListenToLogin();
    void ListenToShell();

    void EnableInputs(bool enable);
    void SetStatus(const QString& text);
    void ShowHint(const QObject* input);
    void ShowProblem(const input_problem& problem);

    std::optional<input_problem> CheckInput();
    void StartLogin();
    void ApplyOnline();
    // Completes the form from the choice and the security entry, and starts the login.
    void Send(login_form form, entered_account choice);
    void FailLogin(const QString& text);
    void OnLoginFinished();

    void SwitchKeyboard();
    void FocusFirstEmptyField();
    void ShowHelpMenu(const QWidget& button);
    void EditAccountMap();
    void StartUpdateCheck(bool byUser);
    void OnUpdateResult(const update_result& result);
    // False when the upgrade, started or declined, ends the login.
    static bool OfferUpdate(const update_offer& offer);

    const LoginPurpose m_purpose;
    CLoginSkin m_skin;
    CLoginSequence m_login;
    CAccountEntry m_accounts;
    CSafeEdit* m_password;
    CSecurityEntry m_security;
    CColorLabel* m_status;
    QAbstractButton* m_close;
    QWidgetList m_idleButtons; // disabled while a login runs
    bool m_inputsEnabled = true;
    int m_shiftForKeyboard = 0;    // to the left, while the keyboard is open
    bool m_keyboardOpened = false; // by the setting, at the first showing

    // As they were when the login started: the inputs stay editable.
    entered_account m_choice;
    SecurityMode m_mode = SecurityMode::VerificationCode;
    QString m_resultText = kLoginCancelledText;

    CUpdateCheck m_updateCheck;
    bool m_updateAskedFor = false;
};
