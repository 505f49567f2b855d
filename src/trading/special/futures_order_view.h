// The futures order page: a contract chosen from the list or typed, its holding and a quote that refreshes, and an
// order that opens or closes a position.
#pragma once

#include "trading/pages/trade_view.h"
#include "trading/special/futures_contracts.h"
#include "trading/special/futures_order.h"

#include "platform/clock_timer.h"

#include <chrono>
#include <optional>

class CFuturesForm;
class COrderQuotePanel;
class CQueryListCtrl;
class CTradeButton;
struct order_quote;

class CFuturesOrderView : public CTradeView {
public:
    explicit CFuturesOrderView(PageId id);

    void SetReady(bool ready) override;
    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnLeaving() override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeButtons();
    void Activate();
    void QueryContracts();
    void OnAnswerArrived();
    void OnContractsAnswer(const trade_answer& answer);
    void OnContractDoubleClicked(int row);
    void RequestHolding();
    void OnHoldingAnswer(const trade_answer& answer);
    void StartRefresh();
    void RefreshQuote();
    void RequestQuote();
    void OnQuoteAnswer(const trade_answer& answer);
    void ClearQuote();
    // What the line's loss took: the contracts, a holding or a quote that will not be answered. Asked again once the
    // line is back.
    void OnRequestLost(bool lineRestored);
    // The field no longer names the contract on show: nothing that came of it stays beside the field.
    void LeaveContract();
    void ProposePrice(const order_quote& quote);
    // Checked and confirmed: the chosen trading code's entry. The order-in-progress guard is then set.
    std::optional<size_t> ConfirmOrder(const futures_input& input);
    void SubmitOrder();
    // After an order that was not sent, refused or, where the settings keep them, accepted: the inputs stay for the
    // next one, and the contract's quote goes on.
    void KeepContract(bool orderAccepted);
    void OnOrderAnswer(const trade_answer& answer);
    void OnMarketOrder();
    void AddParkedOrder();

    CFuturesForm* const m_form;
    CTradeButton* m_submit = nullptr;
    CTradeButton* m_marketOrder = nullptr;
    CTradeButton* m_parkOrder = nullptr;
    COrderQuotePanel* const m_panel;
    CQueryListCtrl* const m_list;

    CFuturesContracts m_contracts;
    bool m_contractsShown = true; // the list follows the stored rows; not during a refresh
    QString m_askedCode;          // of the last holding: the contract on show
    QString m_leftCode;           // on show until the field was edited away from it; the inputs typed for it stay
    int m_unit = 0;               // of the holding, which the order names again
    int m_exchange = 0;
    bool m_quoteDue = true;         // at most one quote is asked for each tick
    bool m_holdingOut = false;      // of m_askedCode
    bool m_lookUpWhenReady = false; // a contract came while the page waited, and is asked for once it is ready
    // The clock's ticks when the quote on show came.
    std::optional<std::chrono::milliseconds> m_quotedAt;
    bool m_orderInProgress = false;
    std::optional<int> m_orderOut; // the open or close of the order on the line
    ClockTimer m_refresh;
};

void RegisterFuturesPages();
