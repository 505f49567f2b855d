// "旧帐号转新帐号": the user's list of old accounts and what they have become.
#pragma once

#include "trading/controls/trade_dialog.h"

class PlainList;
class QComboBox;
class QLineEdit;

// Accepted when it has saved the list; Escape saves nothing.
class CAccountMapDlg : public CTradeDialog {
public:
    explicit CAccountMapDlg(QWidget* parent);

    // The new account of the row that was double-clicked; else empty.
    const QString& ChosenAccount() const { return m_chosen; }

    void accept() override;

private:
    void LayOut();
    void AddAccount();
    void DeleteAccount();
    void DeleteAll();

    QComboBox* m_branch;
    QLineEdit* m_account;
    PlainList* m_list;
    QString m_chosen;
};
