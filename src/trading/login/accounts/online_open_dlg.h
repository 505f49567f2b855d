// "在线开通网上交易": who the customer is, for a login that also opens online trading for the account.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/session/login/login_requests.h"

class QComboBox;
class QGridLayout;
class QLineEdit;

struct opening_application {
    int branchIndex = 0;
    QString account;
    sealed_password password;
    online_opening customer;
};

class COnlineOpenDlg : public CTradeDialog {
public:
    explicit COnlineOpenDlg(QWidget* parent);

    opening_application Application() const;

    void accept() override;

private:
    void AddAccountRows(QGridLayout& grid);

    QComboBox* m_branch;
    QLineEdit* m_account;
    CSafeEdit* m_password;
    std::vector<QLineEdit*> m_details;
};
