// The small dialogs that ask for a trading account, a new user, one of an account's users, or a new password.
#pragma once

#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/users/user_host_client.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

class CTradeAccountDlg : public QDialog {
public:
    enum class Purpose { Registration, Login };

    explicit CTradeAccountDlg(Purpose purpose, QWidget* parent = nullptr);

    // After OK.
    trade_account Account() const;
    void accept() override;

private:
    const branch_list m_branches = LoadBranchList();
    QComboBox* m_branch;
    QComboBox* m_type;
    QLineEdit* m_account;
    QLineEdit* m_password;
    QCheckBox* m_remember;
};

class CUserSignUpDlg : public QDialog {
public:
    explicit CUserSignUpDlg(QWidget* parent = nullptr);

    RegistrationWay Way() const;
    user_credentials User() const;
    void accept() override;

private:
    QButtonGroup* m_ways;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
};

class CChooseLoginUserDlg : public QDialog {
public:
    explicit CChooseLoginUserDlg(const QStringList& users, QWidget* parent = nullptr);

    QString User() const;
    void accept() override;

private:
    QListWidget* m_users;
};

// For the session's user. OK carries the change out.
class CChangeUserPasswordDlg : public QDialog {
public:
    enum class Mode { Change, Delete };

    explicit CChangeUserPasswordDlg(Mode mode, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;

private:
    bool IsConfirmed();

    Mode m_mode;
    CUserHostClient m_client;
    QLineEdit* m_oldPassword;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QWidget* m_ok;
};
