// The primary market of ETFs: creating ETF shares with money or redeeming them, and subscribing ETF shares by
// handing in a component share. One page for both; which it is follows from its id.
#pragma once

#include "trading/orders/order_page.h"
#include "trading/orders/order_sender.h"
#include "trading/session/requests/basket_requests.h"

class CColorLabel;
class COrderForm;
class QComboBox;
class QLineEdit;

class CEtfView : public COrderPage {
public:
    explicit CEtfView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnLeaving() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool WithShares() const { return m_operation == EtfOperation::SubscribeWithShares; }
    void OnOperationChosen();
    void ConnectInputs();
    void Activate() override;
    void OnHoldersLoaded() override;
    void OnRequestEnded() override;
    void OnCodeEdited();
    // `confirmed` when the user left the code by a key: the holding is asked too.
    void ProcessCode(bool confirmed);
    void AskAboutCodeAgain(int) override { Ask(OrderQuestion::Quote); }
    void ShowComponentShares();
    void FocusAfterCode();

    bool IsSettled() const override;
    bool MayAsk() const override { return !m_sender.IsBusy(); }
    bool MayRefresh() const override { return false; }
    QString CodeOf(int) const override { return m_security.code; }
    bool SendQuestion(const question& asked) override;
    RequestKind OrderAnswerKind() const override { return kEtfSubscriptionKind; }
    void OnOrderAnswer(const trade_answer& answer) override { m_sender.OnAnswer(answer); }
    void OnPositionsStored() override;
    void ShowAnswer(const question& asked, const trade_answer& answer) override;
    void ApplyOrderQuote(const order_quote&) override {}

    void SubmitOrder();

    EtfOperation m_operation;
    QComboBox* const m_operations;
    COrderForm* const m_form;
    QLineEdit* const m_component;
    bool m_bondUnits = false; // the units read as a bond's
    CColorLabel* const m_explanation;
    COrderSender m_sender;

    order_security m_security; // of the ETF
};

void RegisterEtfPages();
