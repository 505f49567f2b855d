// "银行余额": what the customer's bank account holds, as the bank tells it.
#pragma once

#include "trading/services/bank_page.h"

class CBankBalanceView : public CBankPage {
public:
    explicit CBankBalanceView(PageId id);

private:
    std::optional<int> ModeOfBank(const bank_entry& bank) const override;
    bank_passwords PasswordsBySettings() const override;
    void ClearValue() override;
    void Submit() override;
    void OnAnswer() override;
    // Says why there is no balance, and leaves none.
    void ShowFailure(const QString& text);

    QLabel* m_balance;
};
