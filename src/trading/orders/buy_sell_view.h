// The page with two orders side by side, a buy and a sell by default, around one five-level quote. Linked, both sides
// take the same security and opposite directions; each side still sends its own order, and only its own.
#pragma once

#include "trading/orders/order_page.h"
#include "trading/orders/order_sender.h"

#include <memory>

class COrderForm;
class COrderQuotePanel;
class QCheckBox;
class QComboBox;
struct order_quote;

void RegisterBuySellPage();

class CBuySellView : public COrderPage {
public:
    explicit CBuySellView(PageId id);

    void EnableActions(bool enable) override;
    // Of the side last used.
    void ResetInput(bool keepCode, bool setFocus) override;
    void OnLeaving() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Side { kLeft, kRight };

    // Each side keeps its own security: its unit, decimals and limits are never the other's.
    struct order_side {
        COrderForm* form = nullptr;
        QComboBox* direction = nullptr;
        std::unique_ptr<COrderSender> sender;
        OrderSide side = OrderSide::Buy;
        order_security security;
        order_bounds bounds; // of the last quote of that security
        QString holderText;  // the shareholder when the code was looked up
        QString askedTerms;  // of the last maximum
    };

    order_side& Other(int side) { return m_sides[1 - side]; }
    bool IsLinked() const;
    bool IsOrderOut() const;

    QWidget* MakeSide(int side);
    void ConnectSide(int side);
    void Activate() override;
    // What either side had looked up was matched against the old list.
    void OnHoldersLoaded() override { StartAfresh(); }
    void OnRequestEnded() override;
    // Both sides empty, with the account's shareholders.
    void StartAfresh();
    void ClearSide(int side, bool keepCode, bool setFocus);
    void SetSideSecurity(order_side& target, const order_security& security);
    void SetDirection(int side, OrderSide direction);
    void OnDirectionChosen(int side);
    void OnCodeEdited(int side);
    void ProcessCode(int side);
    // The quote and holding of the side's security; the quote panel shows that side.
    void AskAboutCode(int side);
    void AskAboutCodeAgain(int side) override { AskAboutCode(side); }
    void OnHolderChanged(int side);

    bool IsSettled() const override;
    bool MayAsk() const override { return !IsOrderOut(); }
    QString CodeOf(int side) const override { return m_sides[side].security.code; }
    int QuotedSide() const override { return m_quoted; }
    bool SendQuestion(const question& asked) override;
    void OnOrderAnswer(const trade_answer& answer) override;
    void OnPositionsStored() override;
    void ShowAnswer(const question& asked, const trade_answer& answer) override;
    void ApplyOrderQuote(const order_quote& quote) override;
    void UpdateMaximum(int side);
    // Once a maximum has been answered: to the price of the side last used, or past it where the user confirmed it.
    void FocusAfterMaximum();
    void RequestMaxQuantityIfChanged(int side);
    order_question Terms(int side) const;
    void OnPriceClicked(double price, bool right, bool submit);

    stock_order CurrentOrder(int side) const;
    void SubmitOrder(int side);
    void OnOrderFinished(int side, COrderSender::Outcome outcome);

    std::array<order_side, 2> m_sides;
    COrderQuotePanel* const m_panel;
    QCheckBox* const m_linked;

    int m_active = kLeft; // the side last entered or used
    int m_quoted = kLeft; // whose security the quote shows
    bool m_focusPriceAfterMaximum = true;
};
