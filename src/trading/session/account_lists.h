// The lists that the library fetches and keeps for each account: shareholders, banks and fund-company accounts.
#pragma once

#include "trading/session/trade_answer.h"

class CTradeSession;

// None of the three waits, and none asks again for a list that is on its way. False when the account's line is down.
// The current page gets UM_HOLDERS_LOADED once all pages have come.
bool RequestHolderList(CTradeSession& session);
// The current page gets UM_BANKS_LOADED.
bool RequestBankList(CTradeSession& session);
// See account_extras::showAtRow.
bool RequestAccountExtras(CTradeSession& session);

enum class ListProgress { MoreToCome, Complete, Failed };

inline constexpr char kHolderListFailedText[] = "查询股东信息失败!";
inline constexpr char kBankListFailedText[] = "取银行信息失败!";

// For the login. A list that the centre refuses is Complete, and stays not loaded.
ListProgress StoreHolderPage(CTradeSession& session, const trade_answer& answer);
ListProgress StoreBankList(CTradeSession& session, const trade_answer& answer);

// For a logged-in account: stores the answer and tells the current page.
void HandleInternalAnswer(CTradeSession& session, const trade_answer& answer);
// The request with that tag has failed; the next one starts afresh.
void AbandonList(CTradeSession& session, uint16_t tag);
