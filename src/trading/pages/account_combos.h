// The current account's shareholders and banks, as pages fetch, list and pick them.
#pragma once

#include "trading/session/requests/request_kinds.h"

class QComboBox;

// True when the list is there. Else it is asked for, and UM_HOLDERS_LOADED or UM_BANKS_LOADED follows.
bool FetchHolderList();
bool FetchBankList();

// "沪A A123456789" and so on; an item's data is its index in the account's list. The current shareholder is selected,
// or else the first, which then becomes current.
void FillHolderCombo(QComboBox& combo);
// Makes the combo's selection the account's current shareholder.
void TakeHolderFromCombo(const QComboBox& combo);
// Selects the item of that shareholder code, and makes it current. False when the combo has none.
bool SelectHolderInCombo(QComboBox& combo, const QString& holderCode);
// The entry of the combo's selection; an empty one when nothing is selected.
holder_entry HolderOfCombo(const QComboBox& combo);
// An item's data is the bank's code.
void FillBankCombo(QComboBox& combo);

// `preferred` if it can trade the code, or the code tells no market; else the account's default for that market.
// Nothing when the account has none.
std::optional<shareholder> SelectHolderForCode(const shareholder& preferred, const QString& code);
