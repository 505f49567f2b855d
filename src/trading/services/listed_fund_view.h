// Subscribing or redeeming an exchange-listed fund through the exchange's trading system, beside the fund's quote and
// the account's holdings. A subscription names an amount of money, a redemption a number of shares.
#pragma once

#include "trading/orders/operation_page.h"

class CListedFundView final : public COperationPage {
public:
    explicit CListedFundView(PageId id);

    void EnableActions(bool enable) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsRedemption() const { return ChosenOperation() == 1; }
    void OnOperationChosen() override;
    void OnRequestEnded() override;
    void ProcessCode() override;
    // The first row of the fund held by the chosen shareholder.
    std::optional<order_input> HeldRow() const;
    void ShowHeldMaximum() override;
    void ShowHeldShares();
    QString QuantityUnit() const override;

    bool SendQuestion(const question& asked) override;
    void ShowAnswer(const question& asked, const trade_answer& answer) override;

    void SubmitOrder() override;
};

void RegisterListedFundPage();
