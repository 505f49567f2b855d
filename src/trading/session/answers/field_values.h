// What the values of an answer mean to a list: their texts, their order and their sums.
#pragma once

#include "libs/trade_records/record.h"
#include "trading/session/requests/request_kinds.h"

// The text of a coded value. Any other value is its own text.
QString GetFieldValueText(FieldId id, const QString& value);
// For the return number of a refused login that comes without a reason.
QString GetLoginErrorText(int code);

// How a column's cells compare; the export keeps the cells of a Text column as text.
enum class ColumnMark { None = 0, Integer = 1, Text = 2, Number = 3 };

// -1, 0 or 1: whether a stands before, with or after b. Blanks around them do not count.
int CompareListCells(const QString& a, const QString& b, Qt::SortOrder order, ColumnMark mark);
// Whether a summary row shows the field.
bool IsSummedFieldId(FieldId id);

// A row of the positions at a new price.
struct position_profit {
    double change = 0; // 0 for a holding of which some is frozen or unsettled
    int sign = 0;      // of the new profit
    TradeCurrency currency = TradeCurrency::Renminbi;
    QString price;
    QString marketValue;
    QString profit;
};

position_profit ComputePositionProfit(const WtLine& position, double price);
// Nothing for a type that holds no securities.
std::optional<TradeCurrency> CurrencyOfAccountType(AccountType type);
