// Converting convertible bonds into shares, or selling them back to their issuer, beside the account's convertible
// bonds. Only a code that the centre's code rules call a convertible bond is taken.
#pragma once

#include "trading/orders/operation_page.h"

class CConvertibleBondView final : public COperationPage {
public:
    explicit CConvertibleBondView(PageId id);

    void EnableActions(bool enable) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsPutBack() const { return ChosenOperation() == 1; }
    void OnOperationChosen() override;
    void OnRequestEnded() override;
    void ProcessCode() override;
    void ShowHeldMaximum() override;
    QString QuantityUnit() const override { return "张"; }

    bool SendQuestion(const question& asked) override;
    void ShowAnswer(const question& asked, const trade_answer& answer) override;

    void SubmitOrder() override;
};

void RegisterConvertibleBondPage();
