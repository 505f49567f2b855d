// The login dialog's row for the security mode: the drawn verification code, the pass phrase or the certificate's
// password.
#pragma once

#include "trading/session/trade_account.h"

#include <QPicture>
#include <QWidget>

class CSafeEdit;
class QComboBox;
class QGridLayout;
class QLineEdit;

// Four random digits on grey.
class CVerifyCodePicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString code READ Code)

public:
    static constexpr int kDigits = 4;

    explicit CVerifyCodePicture(QWidget* parent);

    const QString& Code() const { return m_code; }
    void Renew();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_code;
    QPicture m_strokes; // they shift at random, and must not do so at each repaint
};

// An input that is missing or wrong, and what the status line says of it.
struct input_problem {
    QWidget* input = nullptr;
    QString text;
};

class CSecurityEntry : public QObject {
public:
    // The inputs become children of the dialog. `manageButton` is shown in the certificate mode.
    CSecurityEntry(QWidget* dialog, CSafeEdit* secret, QWidget* manageButton);

    void AddRow(QGridLayout& grid, int row) const;
    QComboBox* ModeCombo() const { return m_mode; }
    QLineEdit* CodeEdit() const { return m_code; }
    CSafeEdit* SecretEdit() const { return m_secret; }

    SecurityMode Mode() const;
    // A wrong code is replaced by a new one.
    std::optional<input_problem> Check();
    void RenewCode();
    // For the next login dialog to start with.
    void RememberMode(SecurityMode mode) const;

private:
    void ApplyMode();

    QComboBox* m_mode;
    QLineEdit* m_code;
    CSafeEdit* m_secret;
    CVerifyCodePicture* m_picture;
    QWidget* m_manageButton;
};
