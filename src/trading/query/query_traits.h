// What a query page looks like and can do, worked out from its id, the centre's options and the account.
#pragma once

#include "libs/trade_records/struct_ids.h"
#include "trading/pages/page_ids.h"

#include <QDate>

#include <algorithm>
#include <initializer_list>
#include <optional>

template <typename Id>
bool IsOneOf(Id id, std::initializer_list<Id> ids)
{
    return std::ranges::find(ids, id) != ids.end();
}

enum class InputLayout { None, DateRange, Index, Transfer };

// What a double click, Enter or the page's main button does with a row.
enum class RowAction { None, Sell, Redeem, CancelOrder, CancelFundOrder, CancelSubscription, GiveUp };

struct query_traits {
    StructId query{};
    InputLayout layout = InputLayout::None;
    bool offersHolder = false;
    bool offersCurrency = false;
    bool fundsAndPositions = false;
    bool showsMoney = false;
    RowAction action = RowAction::None;
    bool checkBoxes = false;     // the action is for the checked rows
    bool fundCancelList = false; // of fund or wealth orders
    bool etfCancelList = false;
    bool cachesHistory = false; // an unchanged query is not sent again
    std::optional<StructId> details;
};

query_traits TraitsOf(PageId id);
// The period that a page proposes: start and end.
std::pair<QDate, QDate> DefaultPeriod(StructId query);
