// A batch order: one security bought or sold for several shareholders of the current account, one order each. Which
// shareholders and how much each gets are plain functions of the account's lists, so that what the confirmation
// shows is made from the same items that go out.
#pragma once

#include "trading/orders/stock_order.h"
#include "trading/pages/batch_runner.h"
#include "trading/session/message_box.h"
#include "trading/session/trade_account.h"

#include <optional>
#include <vector>

// The items of the page's combo, in order: a buy offers Even and Chosen, a sale all three.
enum class BatchMode { Even, Total, Chosen };

// The shareholder dialog hands over at most so many.
constexpr int kMaxBatchSelection = 199;
// A total sale is spread over at most so many positions.
constexpr int kMaxBatchOrders = 200;
// A total lent through one shareholder outside the Wemb edition.
constexpr int kLendingPerHolder = 100'000;

// What the shareholder dialog chose: an index into the account's list, and that shareholder's quantity.
struct batch_share {
    int holderIndex = 0;
    int quantity = 0;
};
using batch_selection = std::vector<batch_share>;

struct batch_item {
    shareholder holder;
    int quantity = 0; // in the security's unit
    QString fundAccount;
    QString seat;
};

// The indexes of the shareholders of that type, in list order; the list ends at the first entry without a code.
std::vector<int> HoldersOfType(const std::vector<holder_entry>& entries, AccountType type);
// Entries before the first without a code.
int HolderListSize(const std::vector<holder_entry>& entries);

// Quick allocation of `total` in steps of `lot` over the checked rows, in their order. A row may be capped at what it
// can sell. Each row gets the same number of whole lots, the first ones a lot more while some is left over, and the
// last what then remains; the sum never passes the total.
std::vector<int> AllocateByLots(int total, int lot, const std::vector<std::optional<int>>& caps);

// The same quantity for `count` shareholders of the type, from the `start`th (counting from 1) on. Fewer when the list
// has fewer.
std::vector<batch_item> EvenBatch(const std::vector<holder_entry>& entries, AccountType type, int start, int count,
                                  int quantity);
std::vector<batch_item> ChosenBatch(const std::vector<holder_entry>& entries, const batch_selection& selection);
// A total sale, over the current account's stored positions of the code in their order, each up to what it has
// available. Lending in the Wemb edition takes the codes as they stand, without expanding short ones.
std::vector<batch_item> TotalSaleBatch(const order_security& security, AccountType type, int total, bool expandCodes);
// A total lent outside the Wemb edition: up to kLendingPerHolder sheets through each shareholder of its type.
std::vector<batch_item> TotalLendingBatch(const std::vector<holder_entry>& entries, const order_security& security,
                                          int total);
// In the Wemb edition a sale names the fund account and seat of a position of that shareholder; else none.
void TakeAccountFields(std::vector<batch_item>& items, const QString& code);

int BatchTotal(const std::vector<batch_item>& items);
// The order that goes out for the item.
stock_order BatchItemOrder(const stock_order& batch, const batch_item& item);

// What the confirmation names.
struct batch_terms {
    OrderSide side = OrderSide::Buy;
    BatchMode mode = BatchMode::Even;
    bool lending = false;
    stock_order order; // its quantity is the one typed: per shareholder in Even, else the total
    int start = 0;
    int count = 0;
    int placed = 0; // the sum of the items
    QString warnings;
};

// The warnings of the price against the day's limits; empty when the price is within them.
QString LimitWarning(OrderSide side, double price, const order_bounds& bounds);
QString BatchConfirmationText(const batch_terms& terms);
// One result per order: those that did not go out count as failed, and so are named.
trade_message BatchReport(OrderSide side, BatchMode mode, int orders, const batch_result& result);
