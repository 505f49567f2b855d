// What the current account's stored positions say of a security.
#pragma once

#include "trading/controls/list/query_list_ctrl.h"
#include "trading/orders/stock_order.h"
#include "trading/pages/paged_query.h"
#include "trading/pages/trade_view.h"
#include "trading/session/answers/stored_answers.h"

#include <functional>

bool HasCurrentPositions();
// False when nothing was sent. Only the account's ordinary positions are kept for every page.
bool FetchPositions(CPagedQuery& query, const shareholder& holder, uint16_t tag, StructId id = StructId::Positions);
// True when the fetch has ended. Not while more is to come, nor when the query's owner is gone.
bool StorePositions(CPagedQuery& query, const trade_answer& answer);

order_input HoldingOf(const WtLine& position);
// The first row with shares available; of that shareholder, where one is named.
std::optional<RowIndex> FindPosition(const QString& code, const QString& holderCode = {});

struct sellable_holding {
    int64_t quantity = 0;
    QString fundAccount;
    QString seat;
};
// The shares of the security that a shareholder may dispose of, over all of its rows.
int64_t HeldQuantity(const CStoredAnswers& positions, const QString& code, const QString& holderCode);
// The chosen shareholder where it holds the security; else the last that holds it; else the chosen one.
QString HolderOfPositions(const CStoredAnswers& positions, const QString& code, const QString& chosen);

// Under the chosen fund account; when that holds none, under the first of the customer's others that does. In the
// edition that sells each position by itself, the shareholder's first row that has shares.
sellable_holding ComputeMaxSellable(const QString& code, const QString& holderCode);
// Gives a sale or an exercise the fund account and the seat of that holding.
void TakeFromPositions(stock_order& order);

// The key of a row is its RowIndex. A page may show only some of the lines.
void FillPositionList(CQueryListCtrl& list, const std::function<bool(const WtLine&)>& shown = {});
