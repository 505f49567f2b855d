// The login's account combo. It takes letters and digits only, and can show its accounts as asterisks.
#pragma once

#include "trading/login/accounts/saved_accounts.h"

#include <QComboBox>

class CAccountBox : public QComboBox {
    Q_OBJECT

public:
    explicit CAccountBox(QWidget* parent = nullptr);

    // The real text, also while it is masked.
    const QString& Account() const { return m_account; }
    void SetAccount(const QString& account);
    // Of typing; SetAccount is not bound by it.
    void SetLimit(int length) { m_limit = length; }

    const SavedAccounts& Listed() const { return m_listed; }
    // An index that the list lacks leaves the box empty.
    void SetListed(SavedAccounts accounts, int current);

    bool IsMasked() const { return m_masked; }
    void SetMasked(bool masked);

signals:
    void Picked(const saved_account& entry);
    // The focus has gone to another input.
    void Left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString Shown(const QString& account) const { return m_masked ? QString(account.size(), '*') : account; }
    void OnEdited(const QString& text);
    bool FilterMaskedAccountInput(const QKeyEvent& key);

    QString m_account;
    SavedAccounts m_listed;
    int m_limit;
    bool m_masked = false;
};
