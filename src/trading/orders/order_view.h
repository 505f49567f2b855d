// The page on which one security is bought or sold, at a limit or at the market, or a warrant is exercised.
#pragma once

#include "trading/orders/order_sender.h"
#include "trading/pages/paged_query.h"
#include "trading/pages/trade_view.h"

#include <QTimer>

#include <set>

class COrderForm;
class COrderQuotePanel;
class CQueryListCtrl;
struct order_quote;

void RegisterOrderPages();

class COrderView : public CTradeView {
public:
    explicit COrderView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnOpening(const order_input& input) override;
    void OnLeaving() override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    // What is asked of the centre, one at a time and in this order.
    enum class Question { Positions, Quote, Holding, Maximum, QuoteRefresh };

    void ConnectInputs();
    void Activate();
    void ApplyHandOver();
    void OnCodeEdited();
    void ProcessCode();
    void OnHolderChanged();

    void Ask(Question question);
    void AskNext();
    void DropQuestions();
    bool Send(Question question);
    void UpdateReadiness();
    void OnAnswerArrived();
    void OnPositions(const trade_answer& answer);
    void ShowAnswer(const trade_answer& answer);
    void ApplyOrderQuote(const order_quote& quote);
    void ShowMaximum(int64_t quantity);
    void ShowMaxSellable();
    void RequestMaxQuantityIfChanged();
    order_question Terms() const;

    stock_order CurrentOrder() const;
    void SubmitOrder();
    void OnOrderFinished(COrderSender::Outcome outcome);

    const OrderSide m_side;
    COrderForm* const m_form;
    COrderQuotePanel* const m_panel;
    CQueryListCtrl* const m_list;
    COrderSender m_sender;
    CPagedQuery m_positions;
    QTimer m_refresh;

    order_input m_handOver; // until the positions and the shareholders are there
    order_input m_holding;  // that the security was taken from, if any
    order_security m_security;
    std::set<Question> m_wanted;
    std::optional<Question> m_asked;
    QString m_askedCode;
    bool m_loadingCode = false; // from a new code until all about it is known
    QString m_askedTerms;       // of the last maximum
};
