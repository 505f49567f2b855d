// A futures order as typed: its checks and its confirmation, which name the open or close it does.
#pragma once

#include <QString>

#include <optional>

struct futures_input {
    int direction = -1; // 0 buys, 1 sells; -1 when none is chosen
    int offset = 0;     // 0 opens, 1 closes, 2 closes today's
    QString contract;
    QString name;
    QString price;
    QString quantity;
    // Whether each text fits its edit: one that does not is refused whole, never read as its digits.
    bool priceFits = true;
    bool quantityFits = true;
    bool contractFits = true;
    // What the order carries beside: the chosen entry's trading code and the hedge flag (0 speculates, 1 hedges).
    QString tradingCode;
    int hedge = 0;
};

struct futures_refusal {
    enum class Input { Direction, Contract, Price, Quantity } input;
    QString text;
    bool warning = false;
    // The contract's text does not fit its field: the page refuses it in the standard words after the field's
    // caption, and text is empty.
    bool contractMisfit = false;
};

std::optional<futures_refusal> CheckFuturesInput(const futures_input& input);
QString FuturesConfirmationText(const futures_input& input);
// With the two decimals of the contracts' quotes, and the third that an order's price may have: "68550.00", "3512.125".
QString FuturesPriceText(double price);
