// An order as a value. Its checks, its confirmation text and its requests are all made from that one value.
#pragma once

#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/code_rules.h"

#include <optional>
#include <vector>

enum class OrderSide { Buy, Sell, Exercise };

// Prices are compared in thousandths, so that 9.69 is never below 9.69.
int64_t Thousandths(double price);
QString PriceText(double price, int decimals);

struct order_security {
    QString code; // empty for none
    int market = -1;
    int decimals = 2;
    AccountType holderType = AccountType::None;
    BondKind bond = BondKind::None;
    OrderUnit unit = OrderUnit::Shares; // in which its quantities are typed

    QString UnitText() const;
    // Positions count bonds in sheets.
    int64_t InOwnUnit(int64_t held) const;
};
order_security DescribeSecurity(const QString& code, int market);

struct order_kind {
    QString name = "限价委托";
    int code = 0; // above 0 for a market order
};
// Of the exchange at which that type of shareholder trades: the centre's list, or else the usual one.
std::vector<order_kind> MarketOrderKinds(AccountType holderType);

struct stock_order {
    OrderSide side = OrderSide::Buy;
    order_security security;
    QString name;
    shareholder holder;
    order_kind kind;
    double price = 0; // unused by a market order
    int quantity = 0; // in the security's unit
    int warrantKind = 0;
    QString fundAccount;
    QString seat;
    double marketSellPrice = 1; // what a market sale names as its price: 1, as most centres expect it
    bool quick = false;         // from a pop-up: confirmed briefly, never split, and outside the user's limits
    // A margin business names its own operation, and its transfer direction in the kind's field (-1 for none).
    std::optional<OrderOperation> business;
    int businessDirection = -1;
    QString amount; // of a cash repayment, as the user typed and confirmed it

    bool IsMarketOrder() const { return kind.code > 0; }
    OrderOperation Operation() const;
};

// What the page knows of the day and the account. A price of 0 is unknown.
struct order_bounds {
    double prevClose = 0;
    double limitUp = 0;
    double limitDown = 0;
    std::optional<int64_t> maximum;
    bool holderFits = true;
};

// For a code that holds more than digits.
inline constexpr char kInvalidCodeText[] = "输入的证券代码无效!";

struct order_refusal {
    enum class Input { Price, Quantity } input;
    QString text;
};
// Whatever makes the order invalid, or breaks the user's own limits.
std::optional<order_refusal> CheckOrder(const stock_order& order, const order_bounds& bounds);
// What the confirmation warns of: all that the page knows, or (on the page of two orders) what it knows of the account
// alone, doubting the order's success only against a maximum that it shows.
enum class OrderWarnings { All, OfTheAccount };
// It ends with the reasons for which the centre may refuse the order.
QString ConfirmationText(const stock_order& order, const order_bounds& bounds,
                         OrderWarnings warnings = OrderWarnings::All);
// Of an order that passed CheckOrder. Lots go out as sheets.
trade_order MakeRequest(const stock_order& order);
// The volume of one piece, when the settings have the order split; else 0.
int SplitVolume(const stock_order& order);
