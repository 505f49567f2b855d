// A customer's books: orders freeze money or shares, fill when they cross the quote, and release both when cancelled.
#pragma once

#include "practice/centre/books/customer.h"
#include "practice/centre/books/exchanges.h"

#include <variant>

namespace practice::centre {

// Why the centre will not do something, in the words that the customer reads.
struct Refusal {
    QString reason;
};

enum class PriceKind {
    Limit = 0,
    BestOpposite = 1,
    BestOwn = 2,
    ImmediateOrCancel = 3,
    FiveLevelsOrCancel = 4,
    FillOrKill = 5,
    FiveLevelsThenLimit = 6,
};

struct OrderTicket {
    Holder holder;
    Listing listing;
    OrderSide side{};
    PriceKind priceKind = PriceKind::Limit;
    Money price = 0;
    int64_t quantity = 0;           // shares, or bonds of 100 yuan
    const char* business = nullptr; // as the order's lists name it, where it is more than its side
};

// The most that one order may carry: shares, or bonds of 100 yuan.
constexpr int64_t kMaxOrderQuantity = 1'000'000;

// A price that the exchange takes for the listing: above 0, on its tick and within the day's limits.
std::optional<Refusal> CheckPrice(const Listing& listing, Money price);
// Within the day's limits, which are shown with that many decimals.
std::optional<Refusal> CheckPriceLimits(Money price, Money limitDown, Money limitUp, int decimals);
// From 1 to the most that one order may carry, in the unit named.
std::optional<Refusal> CheckQuantity(int64_t quantity, int64_t most = kMaxOrderQuantity, const char* unit = "");

// What every practice warrant costs to exercise.
constexpr Money kExercisePrice = 4500;

class Books {
public:
    Books(Customer& customer, const Exchanges& exchanges) : m_customer(customer), m_exchanges(exchanges) {}

    // Closes the days that have passed and fills the open orders that the quotes have reached. A futures order is
    // filled by its desk as it comes or never: the contracts' quotes stand still.
    void CatchUp();

    std::optional<Refusal> Place(OrderTicket ticket, int contract);
    // Of any open order, a futures order's too: what it holds back is released.
    std::optional<Refusal> Cancel(int contract);

    // In whole lots, with the commission allowed for.
    int64_t MaxQuantity(const Holder& holder, const Listing& listing, OrderSide side, Money price) const;
    Money MarketValue(const Position& position) const;

private:
    std::optional<Refusal> Check(const OrderTicket& ticket) const;
    int64_t AvailableShares(const Holder& holder, const QString& code) const;
    void CloseDay();
    void Match(Order& order);
    void Fill(Order& order, const Listing& listing, Money price);
    void Release(Order& order, OrderState newState);
    void ReleaseLots(const Order& order);
    void AddShares(const Holder& holder, const Listing& listing, int64_t quantity, Money cost);

    Customer& m_customer;
    const Exchanges& m_exchanges;
};

// Marks the order as filled at the price and works out its amount and fees. Moves no money.
void PriceFill(Order& order, const Listing& listing, Money price, Timestamp when);

// The lots that open orders to close leave free in a position: today's only, or any.
int64_t ClosableLots(const FuturesPosition& position, FuturesOffset offset);

} // namespace practice::centre
