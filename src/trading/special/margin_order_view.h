// The pages of a credit account's margin businesses: buying on margin, short sales, returning what was lent, moving
// collateral and repaying in cash. One page for each business; they differ only in what margin_business says.
#pragma once

#include "trading/orders/order_page.h"
#include "trading/orders/order_sender.h"
#include "trading/special/margin_order.h"

class COrderForm;
class COrderQuotePanel;
class QComboBox;

class CMarginOrderView : public COrderPage {
public:
    explicit CMarginOrderView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnOpening(const order_input& input) override;
    void OnLeaving() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOut();
    void ConnectInputs();
    void Activate() override;
    void OnHoldersLoaded() override;
    void OnRequestEnded() override;
    void ApplyHandOver();
    void OnCodeEdited();
    void ProcessCode();
    void AskAboutCode();
    void AskAboutCodeAgain(int) override { AskAboutCode(); }
    void SelectHolderOfPositions(const QString& code);
    int64_t HeldQuantity(const QString& code, const QString& holderCode) const;

    bool IsSettled() const override;
    bool MayAsk() const override { return !m_sender.IsBusy(); }
    // Margin quotes are asked with each code, never refreshed.
    bool MayRefresh() const override { return false; }
    QString CodeOf(int) const override;
    bool SendQuestion(const question& asked) override;
    void OnOrderAnswer(const trade_answer& answer) override { m_sender.OnAnswer(answer); }
    void OnPositionsStored() override;
    void ShowAnswer(const question& asked, const trade_answer& answer) override;
    void ApplyOrderQuote(const order_quote& quote) override;
    void RequestMaxQuantityIfChanged();
    order_question Terms() const;
    int Direction() const;

    void SubmitOrder();
    void OnOrderFinished(COrderSender::Outcome outcome);

    const margin_business& m_business;
    COrderForm* const m_form;
    COrderQuotePanel* const m_panel;
    QComboBox* const m_direction;
    QComboBox* const m_currency;
    COrderSender m_sender;

    order_input m_handOver;
    order_security m_security;
    QString m_askedTerms; // of the last maximum
};

void RegisterMarginPages();
