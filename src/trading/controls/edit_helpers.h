// What the pages do to their edits and captions.
#pragma once

#include "platform/input_method.h"
#include "trading/session/rules/input_class.h"

#include <QString>

#include <array>

class CSafeEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// What an edit does with typing or pasting that does not fit its class.
enum class Misfit {
    Undone, // the text before it comes back
    Kept,   // the text stays as typed, and the page refuses it whole when it reads it: see FitsInput
};

// From now on the edit checks what is typed and pasted. A later call replaces the rule. A class other than Any
// also switches the input method off for the edit.
void ValidateEditInput(QLineEdit& edit, InputClass inputClass, int maxDecimals = 0, Misfit misfit = Misfit::Undone);
// A Decimal of at most that many places, which the centre's lifting of the price decimals leaves as it is; a text with
// more is kept as typed and does not fit.
void ValidateFixedDecimalInput(QLineEdit& edit, int decimals);
// An amount of money: two decimals at most.
void ValidateMoneyInput(QLineEdit& edit);
// The whole text fits the edit's rule, or it has none. A number field whose text does not fit must never be read
// as the number that its digits would make: "12.5" is not 125.
bool FitsInput(const QLineEdit& edit);
// The refusal of a field whose page has no message of its own for a text that does not fit: the standard words for
// what the field takes (field_texts.h), after the field's caption where the page shows one (CaptionedRefusal),
// the focus on the field and its text selected, so that what was typed is there to mend. True when it fits.
bool RefuseMisfit(QLineEdit& edit);
// Likewise for the edit of an editable combo box, known by the combo's caption; a combo without an edit fits.
bool RefuseMisfit(QComboBox& combo);
// Likewise with the page's own words, which name the field.
bool RefuseMisfit(QLineEdit& edit, const QString& reason);
// Likewise for a password with a character class, whose text stays as it is, unseen.
bool RefuseMisfit(CSafeEdit& edit);
QString MisfitText(InputClass inputClass);
// For a field that no request reads: the refusal comes when the user leaves it for another field of its window.
void RefuseMisfitOnLeaving(QLineEdit& edit);
// Whether a quote may write its price into the edit: over an empty or zero price, or over any while the prices follow
// the quotes; never over a text that does not fit, which is no 0 but what the user typed and has still to mend.
bool QuoteMayFillPrice(const QLineEdit& price, bool followsQuotes);
// When the edit is empty, asks for it by that name, gives it the focus and returns false.
bool RequireInput(QLineEdit& edit, const QString& fieldName);
// Likewise for a shareholder combo without a selection.
bool CheckHolderSelected(QComboBox& holders);

// What one step of a quantity is.
enum class QuantityStep { BondLots = 1, BondSheets = 10, Shares = 100 };

// Positive steps go up. The result stays within 0 to 999,999,999. A text that does not fit is left as it is, never
// stepped from the number that its digits would make; so are the prices.
void StepQuantityEdit(QLineEdit& edit, QuantityStep step, int steps);
// By 0.01 when `decimals` is 2, else by 0.001; within 0 to 10,000.
void StepPriceEdit(QLineEdit& edit, int decimals, int steps);

// The last price and the limits; for a bond, its net and full price and the interest.
void ToggleBondPriceLabels(const std::array<QLabel*, 3>& labels, bool bond);
// The greatest quantity, the quantity and the price: of a sale, or of lending.
void ToggleSellLabels(const std::array<QLabel*, 3>& labels, bool lending);
