// The page on which one security is bought or sold, at a limit or at the market, or a warrant is exercised.
#pragma once

#include "trading/orders/order_page.h"
#include "trading/orders/order_sender.h"

class COrderForm;
class COrderQuotePanel;
class CQueryListCtrl;
struct order_quote;

void RegisterOrderPages();

class COrderView : public COrderPage {
public:
    explicit COrderView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnOpening(const order_input& input) override;
    void OnLeaving() override;

private:
    void ConnectInputs();
    void Activate() override;
    void OnHoldersLoaded() override;
    void OnRequestEnded() override;
    void ApplyHandOver();
    void OnCodeEdited();
    void ProcessCode();
    // The quote and holding of the security on show.
    void AskAboutCode();
    void AskAboutCodeAgain(int) override { AskAboutCode(); }
    void OnHolderChanged();

    bool IsSettled() const override;
    bool MayAsk() const override { return !m_sender.IsBusy(); }
    QString CodeOf(int) const override { return m_security.code; }
    bool SendQuestion(const question& asked) override;
    void OnOrderAnswer(const trade_answer& answer) override { m_sender.OnAnswer(answer); }
    void OnPositionsStored() override;
    void ShowAnswer(const question& asked, const trade_answer& answer) override;
    void ApplyOrderQuote(const order_quote& quote) override;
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

    order_input m_handOver; // until the positions and the shareholders are there
    order_input m_holding;  // that the security was taken from, if any
    order_security m_security;
    QString m_askedTerms; // of the last maximum
};
