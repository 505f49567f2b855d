// The companies with which the account opening pages open accounts: fetched once for each account, in as many pages
// as the centre sends, and listed in a combo.
#pragma once

#include "trading/pages/trade_view.h"
#include "trading/session/trade_answer.h"

class QComboBox;
class QWidget;

// Empties the account's list and asks for it. False when nothing was sent.
bool RequestOpeningCompanies(uint16_t tag);

// Takes one page of the answer into its account's list. On a page that is not the last, the user is asked whether
// to go on, and the next page is asked for; otherwise the page's request ends. The user has seen any refusal.
// True when the current account's list is complete, to be shown.
bool TakeCompanyPage(CTradeView& page, const trade_answer& answer);

// "code name" for each company that passes, the item data being its place in the account's list.
void FillCompanyCombo(QComboBox& combo, const std::function<bool(const QString& code)>& listed);
// The code of the chosen company; empty when none is chosen.
QString ChosenCompany(const QComboBox& combo);
