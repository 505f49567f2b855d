// "修改资料": the customer's contact details as the centre keeps them, and their change.
#pragma once

#include "trading/pages/trade_view.h"

class CTradeButton;
class QLineEdit;
struct client_details;

class CClientInfoView : public CTradeView {
public:
    explicit CClientInfoView(PageId id);

    void EnableActions(bool enable) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void OnShown();
    void Query();
    void Change();
    void OnAnswer();
    client_details Details() const;

    QLineEdit* m_name;
    QLineEdit* m_documentNumber;
    QLineEdit* m_mobile;
    QLineEdit* m_phone;
    QLineEdit* m_postcode;
    QLineEdit* m_address;
    QLineEdit* m_email;
    CTradeButton* m_query;
    CTradeButton* m_change;
    QString m_detailsOf;        // the account whose details the page holds
    bool m_detailsCame = false; // from the centre; until then nothing is offered as the customer's details
};
