// The pop-up through which a host buys or sells the security that the user is looking at.
#pragma once

#include "trading/controls/trade_dialog.h"
#include "trading/orders/order_sender.h"
#include "trading/pages/page_table.h"
#include "trading/pages/paged_query.h"

class COrderForm;
class QLabel;
class QPushButton;

// For g_runQuickOrder. True once the order has gone out.
bool RunQuickOrder(const quick_order& order, QWidget* parent);

class CFlashOrderDlg : public CTradeDialog {
public:
    CFlashOrderDlg(const quick_order& order, int market, QWidget* parent);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    // Not while the order is out: its answer would be lost.
    void reject() override;

private:
    stock_order CurrentOrder() const;
    void SetBusy(bool busy);
    void PrepareMaximum();
    void OnAnswer(const trade_answer& answer);
    void Submit();
    void OnOrderFinished(COrderSender::Outcome outcome);

    const OrderSide m_side;
    const order_security m_security;
    COrderForm* const m_form;
    // While the order is out, the dialog stays and says why.
    QLabel* const m_waiting;
    QPushButton* m_cancel = nullptr;
    COrderSender m_sender;
    CPagedQuery m_positions;
    QString m_askedTerms;
    bool m_asking = false;
};
