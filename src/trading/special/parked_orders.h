// What the pre-set orders page and its edit dialog make of a stored record: the list's cells, the order that goes
// out, the questions and the report of a batch.
#pragma once

#include "trading/orders/stock_order.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/trade_answer.h"
#include "trading/special/parked_order_file.h"

#include <optional>

QString ParkedUnitText(ParkedUnit unit);
// "未发送", "已发送", or "状态未知" for an order that went out without an answer.
QString ParkedStateText(ParkedState state);
// "埋单日期", "操作", "股票代码", "价格", "交易数量", "交易单位", "股东代码", "帐号类型", "发出状态".
QStringList ParkedOrderCells(const parked_order& order);

// The order that the record stands for: under its own shareholder when the account has it, else under the first,
// and in either case under one of the security's market. A quantity in lots of a bond goes out in sheets.
stock_order ParkedStockOrder(const parked_order& order);
// The question before a single order goes out.
QString ParkedConfirmationText(const parked_order& order);
// The end of a batch.
struct parked_batch {
    int attempts = 0; // orders that went out, or whose send failed at once
    int successes = 0;
    QString reason;  // the centre's last refusal
    int unsent = 0;  // kept back by a lost line
    int unknown = 0; // went out and were never answered
    // Not sent because of what the file held when they were to be marked: another window had sent, changed or
    // deleted them, or the mark could not be written, for that reason.
    int changedElsewhere = 0;
    int unmarked = 0;
    QString unmarkedReason;
};
QString ParkedBatchReport(const parked_batch& batch, ParkedKind kind = ParkedKind::Stock);
// Why a page left an order alone that another window had sent (`stored` Sent), sent without an answer yet (Unknown),
// or otherwise changed or deleted (nothing); `notDone` says what was not done.
QString ParkedElsewhereText(std::optional<ParkedState> stored, const QString& notDone);
// The same for several orders of a batch that none of them left.
QString ParkedElsewhereText(int count);
// What the centre's answer to an order says of it: placed, refused (so it may go again), or unknown when the answer
// is empty or cannot be read.
ParkedState FateOf(const trade_answer& answer);
// Asked before orders that went out without an answer go again: the centre may have placed them.
QString ParkedUnknownQuestion(int count);

// "埋单日期", "合约代码", "买卖", "开平", "申报价格", "申报手数", "交易编码", "席位号", "交易所", "交割期", "投保",
// "发出状态", "序号".
QStringList FuturesParkedOrderCells(const futures_parked_order& order);
// The order that the record stands for: its own trading code, exchange and seat. The price goes out with all three
// decimals that a contract may have, unless another price and lots are given, which go out as they stand.
futures_order ParkedFuturesOrder(const futures_parked_order& order, const QString& price = {}, int lots = 0);
QString ParkedFuturesConfirmationText(const futures_order& order);

// What the edit dialog checks before it hands its record over.
struct parked_input {
    QString code;
    QString price;
    QString quantity;
    // Whether each text fits its edit: one that does not is refused whole, never read as its digits.
    bool codeFits = true;
    bool priceFits = true;
    bool quantityFits = true;
};
enum class ParkedField { Code, Price, Quantity };
struct parked_problem {
    ParkedField field;
    QString text;
};
std::optional<parked_problem> CheckParkedInput(const parked_input& input);
// The same for a futures order, whose code is its contract.
std::optional<parked_problem> CheckFuturesParkedInput(const parked_input& input);

// What the futures form holds, and the record that it makes of it, dated `date`.
struct futures_parked_input {
    QString contract;
    int direction = 0; // 0 buys, 1 sells
    int openClose = 0;
    double price = 0;
    int lots = 0;
    QString tradingCode;
    QString seat;
    int exchange = 0; // the account type of the trading code
    bool hedge = false;
};
futures_parked_order MakeFuturesParkedOrder(const futures_parked_input& input, int date);

// The day's limits as the dialog shows them; empty for none.
struct parked_limits {
    QString up;
    QString down;
    bool fromCentre = false;
};
// Empty when the price is within them, or when a warrant has no limits from the centre.
QString ParkedLimitWarning(const QString& code, double price, const parked_limits& limits);
