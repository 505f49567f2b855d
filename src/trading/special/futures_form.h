// The inputs of a futures order, as the order and the conditional order pages both show them: direction, open or
// close, contract, trading code, price, lots and hedge, with the figures of the account beneath.
#pragma once

#include "trading/special/futures_order.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

class CFuturesForm : public QWidget {
public:
    explicit CFuturesForm(QWidget* parent = nullptr);

    // For the rows that a page adds below.
    QFormLayout& Rows() const { return *m_rows; }
    futures_input Input() const;
    // What was shown of a contract: its name, the account's figures that came with it and a price that its quote
    // filled. A price the user typed stays.
    void ForgetContract();
    // A price that the contract's quote proposes, which goes with the contract.
    void SetQuotedPrice(const QString& text);
    // Price, lots and what ForgetContract forgets; the contract too unless kept.
    void Clear(bool keepContract);
    // The index of the chosen trading code among the account's shareholder entries.
    std::optional<size_t> TradingCodeEntry() const;

    QComboBox* const direction;
    QComboBox* const offset;
    QComboBox* const contract;
    QLabel* const name;
    QComboBox* const tradingCode;
    QLineEdit* const price;
    QLineEdit* const quantity;
    QCheckBox* const hedge;
    QLabel* const funds;
    std::array<QLabel*, 3> maximums{}; // to open, to close, of today's: the centre gives none

private:
    QFormLayout* const m_rows;
    QString m_quotedPrice;
};
