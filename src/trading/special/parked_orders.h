// What the pre-set orders page and its edit dialog make of a stored record: the list's cells, the order that goes
// out, the questions and the report of a batch.
#pragma once

#include "trading/orders/stock_order.h"
#include "trading/special/parked_order_file.h"

#include <optional>

QString ParkedUnitText(ParkedUnit unit);
// "埋单日期", "操作", "股票代码", "价格", "交易数量", "交易单位", "股东代码", "帐号类型".
QStringList ParkedOrderCells(const parked_order& order);

// The order that the record stands for: under its own shareholder when the account has it, else under the first,
// and in either case under one of the security's market. A quantity in lots of a bond goes out in sheets.
stock_order ParkedStockOrder(const parked_order& order);
// The question before a single order goes out.
QString ParkedConfirmationText(const parked_order& order);
// The end of a batch. `reason` is the centre's last refusal; `unsent` the orders that a lost line kept back.
QString ParkedBatchReport(int attempts, int successes, const QString& reason, int unsent = 0);

// What the edit dialog checks before it hands its record over.
struct parked_input {
    QString code;
    QString price;
    QString quantity;
};
enum class ParkedField { Code, Price, Quantity };
struct parked_problem {
    ParkedField field;
    QString text;
};
std::optional<parked_problem> CheckParkedInput(const parked_input& input);

// The day's limits as the dialog shows them; empty for none.
struct parked_limits {
    QString up;
    QString down;
    bool fromCentre = false;
};
// Empty when the price is within them, or when a warrant has no limits from the centre.
QString ParkedLimitWarning(const QString& code, double price, const parked_limits& limits);
