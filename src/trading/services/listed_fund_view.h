// Subscribing or redeeming an exchange-listed fund through the exchange's trading system, beside the fund's quote and
// the account's holdings. A subscription names an amount of money, a redemption a number of shares.
#pragma once

#include "trading/orders/order_page.h"
#include "trading/orders/order_sender.h"

class COrderForm;
class COrderQuotePanel;
class CQueryListCtrl;
class QComboBox;

class CListedFundView : public COrderPage {
public:
    explicit CListedFundView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnLeaving() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsRedemption() const;
    void OnOperationChosen();
    void ConnectInputs();
    void Activate() override;
    void OnHoldersLoaded() override;
    void OnRequestEnded() override;
    void OnCodeEdited();
    void ProcessCode();
    void AskAboutCode();
    void AskAboutCodeAgain(int) override { AskAboutCode(); }
    // The first row of the fund held by the chosen shareholder.
    std::optional<order_input> HeldRow() const;
    void ShowHeldShares();
    void TakeOverRow(int row);

    bool IsSettled() const override;
    bool MayAsk() const override { return !m_sender.IsBusy(); }
    bool MayRefresh() const override;
    QString CodeOf(int) const override { return m_security.code; }
    bool SendQuestion(const question& asked) override;
    void OnOrderAnswer(const trade_answer& answer) override { m_sender.OnAnswer(answer); }
    void OnPositionsStored() override;
    void ShowAnswer(const question& asked, const trade_answer& answer) override;
    void ApplyOrderQuote(const order_quote& quote) override;

    void SubmitOrder();

    QComboBox* const m_operation;
    COrderForm* const m_form;
    COrderQuotePanel* const m_panel;
    CQueryListCtrl* const m_list;
    COrderSender m_sender;

    order_security m_security;
    QString m_preferredHolder; // of the row that the code came from
};

void RegisterListedFundPage();
