// Asks for the account that the hosted trading library is to log in.
#pragma once

#include "trading/exports/qx.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;

// It stays open, with the reason, until a login succeeds or the user gives up.
class CTradeLoginDlg : public QDialog {
public:
    // Gives why the login failed, or nothing after a success.
    using Login = std::function<std::optional<QString>(const login_record&)>;

    CTradeLoginDlg(Login login, QWidget* parent);

    void accept() override;

private:
    void AddPracticeAccounts();
    void ShowSecondSecret();
    login_record MakeRecord() const;
    void RememberChoices() const;

    Login m_login;
    QFormLayout* m_rows;
    QComboBox* m_branch;
    QComboBox* m_accountType;
    QLineEdit* m_account;
    QLineEdit* m_password;
    QComboBox* m_securityMode;
    QLineEdit* m_secondSecret;
    QCheckBox* m_remember;
    QLabel* m_problem;
};
