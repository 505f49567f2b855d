// The short application for a fund account, where the centre keeps no data of the customer to start from.
#pragma once

#include "trading/pages/trade_view.h"

class CTradeButton;
class QComboBox;
class QLineEdit;

class CFundAccountRequestView : public CTradeView {
public:
    explicit CFundAccountRequestView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void OnActivated();
    void Submit();
    void OnAnswer();

    QComboBox* m_company;
    QLineEdit* m_name;
    QLineEdit* m_idNumber;
    QLineEdit* m_phone;
    QLineEdit* m_mobile;
    QLineEdit* m_email;
    QLineEdit* m_companyAccount;
    CTradeButton* m_submit;
    QString m_companiesOf;
};
