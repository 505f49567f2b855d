// Converting convertible bonds into shares, or selling them back to their issuer, beside the account's convertible
// bonds. Only a code that the centre's code rules call a convertible bond is taken.
#pragma once

#include "trading/orders/order_page.h"
#include "trading/orders/order_sender.h"

class COrderForm;
class COrderQuotePanel;
class CQueryListCtrl;
class QComboBox;

class CConvertibleBondView : public COrderPage {
public:
    explicit CConvertibleBondView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnLeaving() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsPutBack() const;
    void OnOperationChosen();
    void ConnectInputs();
    void Activate() override;
    void OnHoldersLoaded() override;
    void OnRequestEnded() override;
    void OnCodeEdited();
    void ProcessCode();
    void AskAboutCode();
    void AskAboutCodeAgain(int) override { AskAboutCode(); }
    void ShowMaximum();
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
    void OnOrderFinished(COrderSender::Outcome outcome);

    QComboBox* const m_operation;
    COrderForm* const m_form;
    COrderQuotePanel* const m_panel;
    CQueryListCtrl* const m_list;
    COrderSender m_sender;

    order_security m_security; // empty unless the code is a convertible bond
    order_input m_takenOver;   // the row that the code came from, if any
};

void RegisterConvertibleBondPage();
