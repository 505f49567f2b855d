// The form of a conditional futures order: the order's inputs and the price that sets it off. It loads the contracts
// and the trading codes; placing and listing conditional orders is not offered by the centres yet, so its buttons
// follow the page's state and do nothing.
#pragma once

#include "trading/pages/trade_view.h"
#include "trading/special/futures_contracts.h"

class CFuturesForm;
class CQueryListCtrl;
class CTradeButton;
class QButtonGroup;
class QLineEdit;

class CConditionalOrderView : public CTradeView {
public:
    explicit CConditionalOrderView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    // 0 the last price, 1 the bid, 2 the ask, at or above the trigger price.
    int TriggerKind() const;

private:
    QWidget* MakeTrigger();
    void QueryContracts();
    void OnAnswerArrived();

    CFuturesForm* const m_form;
    QButtonGroup* const m_triggerKinds;
    QLineEdit* const m_triggerPrice;
    CTradeButton* m_submit = nullptr;
    CTradeButton* m_clear = nullptr;
    CQueryListCtrl* const m_list;
    CFuturesContracts m_contracts;
    bool m_comboFollows = true; // not while a refresh is under way
};

void RegisterConditionalOrderPage();
