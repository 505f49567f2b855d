// Small text helpers of the trading pages.
#pragma once

#include <QString>

// Two decimals when `decimals` is 2, else three.
QString PriceToText(double price, int decimals);
// Money is counted in cents, whatever the centre allows prices: an amount takes two decimals at most, and shows them.
constexpr int kMoneyDecimals = 2;
// An amount of money, in yuan and fen: "13716.00".
QString MoneyText(double amount);

// Three characters mean "600xxx" and four "00xxxx"; any other code is given back as it is.
QString ExpandShortCode(const QString& code);
// Fields count from 1. Empty when the text has fewer.
QString GetDelimitedField(const QString& text, int number, QChar separator);
QString GetCommaField(const QString& text, int number);
