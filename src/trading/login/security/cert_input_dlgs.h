// The dialogs that ask for a certificate's secrets: its password, a new one, and the code for its download.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/session/sealed_password.h"

class QComboBox;
class QLineEdit;

// The password of a certificate that is about to be written.
class CCertPasswordDlg : public CTradeDialog {
public:
    enum class Cancelling { Allowed, Refused };

    CCertPasswordDlg(Cancelling cancelling, QWidget* parent);

    sealed_password Password() const;

    void accept() override;
    void reject() override;

private:
    const Cancelling m_cancelling;
    CSafeEdit* m_password;
    CSafeEdit* m_confirmation;
};

// It stays open after a change.
class CCertChangePasswordDlg : public CTradeDialog {
public:
    CCertChangePasswordDlg(const QString& fileName, QWidget* parent);

    void accept() override;

private:
    void Reset();
    void AskAgain(CSafeEdit* edit, const QString& reason);

    QComboBox* m_files;
    CSafeEdit* m_old;
    CSafeEdit* m_new;
    CSafeEdit* m_confirmation;
    CColorLabel* m_status;
};

// The code that went with the application for the certificate.
class CVerifyCodeDlg : public CTradeDialog {
public:
    static constexpr int kCodeLength = 10;

    explicit CVerifyCodeDlg(QWidget* parent);

    QString Code() const;

    void accept() override;

private:
    QLineEdit* m_code;
};

// Empty, or nothing but blanks.
bool IsBlank(const CSafeEdit& edit);
