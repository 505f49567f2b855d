// "银证转帐": money from the bank into the trading account, or back.
#pragma once

#include "trading/services/bank_page.h"

class QLineEdit;

class CBankTransferView : public CBankPage {
public:
    explicit CBankTransferView(PageId id);

private:
    TransferDirection Direction() const;
    std::optional<int> ModeOfBank(const bank_entry& bank) const override;
    bank_passwords PasswordsBySettings() const override;
    bank_passwords KeyboardSettings() const override;
    QWidget* FirstInput() const override;
    void ClearValue() override;
    void Submit() override;
    void OnAnswer() override;

    QComboBox* m_direction;
    QLineEdit* m_amount;
};
