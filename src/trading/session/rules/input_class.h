// What may be typed into the edits of the trading pages.
#pragma once

#include "trading/session/rules/trade_text.h"

#include <QString>

enum class InputClass {
    Any = 0,
    Digits = 1,
    Letters = 2,
    LettersAndDigits = 3,
    Decimal = 4,
    Quantity = 5,
    Email = 6,
    NetworkAddress = 7,
    Masked = 8,
    SignedDecimal = 9,
};

// Whether the text fits, also while it is half typed. `maxDecimals` above 0 bounds a Decimal, unless the centre has
// lifted that limit.
bool ValidateInputText(const QString& text, InputClass inputClass, int maxDecimals = 0);

// A Decimal of at most `decimals` places, which no setting lifts: an amount of money, or a fund's shares.
bool ValidateFixedDecimalText(const QString& text, int decimals);
