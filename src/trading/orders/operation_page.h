// The base of the pages that put one of two operations on a security that the account may hold: the operation, the
// order's form, the security's quote and the account's positions side by side. A double click on a held row takes
// its security, and its shareholder, over into the form.
#pragma once

#include "trading/orders/order_page.h"
#include "trading/orders/order_sender.h"

#include <functional>

class COrderForm;
class COrderQuotePanel;
class CQueryListCtrl;
class QComboBox;
class WtLine;

class COperationPage : public COrderPage {
public:
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnLeaving() override;

protected:
    static constexpr int kCodeLength = 6;

    // `listed` chooses the positions that the list shows; an empty one shows them all.
    COperationPage(PageId id, const QStringList& operations, sender_manner manner,
                   std::function<bool(const WtLine&)> listed = {});

    // Of the operations that the page offers, the place of the chosen one: 0 for the first.
    int ChosenOperation() const;
    void ApplyOrderQuote(const order_quote& quote) override;
    // Asks for the security's holding and quote.
    void AskAboutCode();
    // Confirms and sends the order, which the confirmation warns of where it passes the maximum on show.
    void SubmitUpToMaximum(const stock_order& order);
    // Where the centre asks for them, the fund account and the seat of a held row go with the order.
    static void TakeAccountsOf(const order_input& row, stock_order& order);

    // What the user's choice of an operation, a confirmed code and the submit lead to.
    virtual void OnOperationChosen() = 0;
    virtual void ProcessCode() = 0;
    virtual void SubmitOrder() = 0;
    // Shows what the chosen shareholder's positions allow, where the operation takes its maximum from them: again
    // whenever the shareholder or the positions change.
    virtual void ShowHeldMaximum() = 0;
    // Beside the quantity while no security is on show.
    virtual QString QuantityUnit() const = 0;

    QComboBox* const m_operation;
    COrderForm* const m_form;
    COrderQuotePanel* const m_panel;
    CQueryListCtrl* const m_list;
    COrderSender m_sender;

    order_security m_security;
    order_input m_takenOver; // the row that the code came from, if any

private:
    void ConnectInputs();
    void Activate() override;
    void OnHoldersLoaded() override;
    void OnCodeEdited();
    void AskAboutCodeAgain(int) override { AskAboutCode(); }
    void TakeOverRow(int row);

    bool IsSettled() const override;
    bool MayAsk() const override { return !m_sender.IsBusy(); }
    bool MayRefresh() const override;
    QString CodeOf(int) const override { return m_security.code; }
    void OnOrderAnswer(const trade_answer& answer) override { m_sender.OnAnswer(answer); }
    void OnPositionsStored() override;

    const std::function<bool(const WtLine&)> m_listed;
};
