#include "practice/centre/books/books.h"

#include "platform/clock.h"
#include "platform/format.h"

#include <algorithm>

namespace practice::centre {

namespace {

constexpr Money kFen = 10;
constexpr Money kFaceValue = 100 * kYuan;
constexpr Money kMinCommission = 5 * kYuan;
constexpr int kCommissionPer10000 = 3;
constexpr int kStampDutyPer10000 = 5;
constexpr Money kMaxPrice = 100'000 * kYuan;

Money RoundedFee(Money amount, int per10000)
{
    return (Times(amount, per10000) / 10000 + kFen / 2) / kFen * kFen;
}

Money CommissionOn(Money amount)
{
    return std::max(RoundedFee(amount, kCommissionPer10000), kMinCommission);
}

bool PaysCash(OrderSide side)
{
    return side != OrderSide::Sell;
}

bool GivesShares(OrderSide side)
{
    return side == OrderSide::Sell || side == OrderSide::Exercise;
}

// A repo's price is its interest rate, and a bond is paid with its accrued interest.
Money UnitAmount(const Listing& listing, Money price)
{
    return listing.kind == ListingKind::Repo ? kFaceValue : price + listing.interest;
}

Money CashNeeded(const Listing& listing, OrderSide side, Money price, int64_t quantity)
{
    const Money amount = Times(UnitAmount(listing, price), quantity);
    return PaysCash(side) ? Plus(amount, CommissionOn(amount)) : 0;
}

// 0 while nobody stands on the other side.
Money OppositePrice(const Listing& listing, OrderSide side)
{
    return (side == OrderSide::Buy ? listing.asks : listing.bids).front().price;
}

bool IsOffered(PriceKind kind, Board board)
{
    if (IsShanghai(board))
        return kind == PriceKind::FiveLevelsOrCancel || kind == PriceKind::FiveLevelsThenLimit;
    return kind >= PriceKind::BestOpposite && kind <= PriceKind::FillOrKill;
}

// The limit that a market order stands for; 0 when the book has no such price.
Money MarketPrice(const OrderTicket& ticket)
{
    if (ticket.priceKind == PriceKind::BestOwn)
        return OppositePrice(ticket.listing, ticket.side == OrderSide::Buy ? OrderSide::Sell : OrderSide::Buy);
    const Money opposite = OppositePrice(ticket.listing, ticket.side);
    return opposite == 0 && ticket.priceKind == PriceKind::FiveLevelsThenLimit ? ticket.listing.Price() : opposite;
}

} // namespace

std::optional<Refusal> CheckPrice(const Listing& listing, Money price)
{
    if (price <= 0 || price > kMaxPrice)
        return Refusal{"委托价格无效"};
    if (price % listing.Tick() != 0)
        return Refusal{"委托价格不符合最小价位"};
    if (listing.HasLimits())
        return CheckPriceLimits(price, listing.limitDown, listing.limitUp, listing.decimals);
    return std::nullopt;
}

std::optional<Refusal> CheckPriceLimits(Money price, Money limitDown, Money limitUp, int decimals)
{
    if (price >= limitDown && price <= limitUp)
        return std::nullopt;
    return Refusal{
        Format("委托价格超出涨跌停范围(%s-%s)", MoneyText(limitDown, decimals), MoneyText(limitUp, decimals))};
}

std::optional<Refusal> CheckQuantity(int64_t quantity, int64_t most, const char* unit)
{
    if (quantity > 0 && quantity <= most)
        return std::nullopt;
    return Refusal{Format("委托数量必须在1到%d%s之间", most, unit)};
}

void PriceFill(Order& order, const Listing& listing, Money price, Timestamp when)
{
    order.state = OrderState::Filled;
    order.filled = when;
    order.fillPrice = price;
    order.filledQuantity = order.quantity;
    order.amount = Times(UnitAmount(listing, price), order.quantity);
    order.commission = CommissionOn(order.amount);
    const bool taxed = order.side == OrderSide::Sell && listing.kind == ListingKind::Share;
    order.stampDuty = taxed ? RoundedFee(order.amount, kStampDutyPer10000) : 0;
}

int64_t ClosableLots(const FuturesPosition& position, FuturesOffset offset)
{
    const int64_t any = position.lots - position.frozen;
    return offset == FuturesOffset::CloseToday ? std::min(any, position.todayLots - position.frozenToday) : any;
}

void Books::CatchUp()
{
    if (m_customer.businessDate < Clock::Today())
        CloseDay();
    for (Order& order : m_customer.orders) {
        if (order.state == OrderState::Open && !order.IsFutures())
            Match(order);
    }
}

void Books::CloseDay()
{
    for (Order& order : m_customer.orders) {
        if (order.state == OrderState::Open)
            Release(order, OrderState::Cancelled);
    }
    for (Position& position : m_customer.positions) {
        position.unsettled = 0;
        const auto listing = m_exchanges.Find(position.holder.board, position.code);
        if (listing && listing->kind == ListingKind::Repo)
            m_customer.CashOf(position.holder).balance += Times(kFaceValue, std::exchange(position.quantity, 0));
    }
    std::erase_if(m_customer.positions, [](const Position& position) { return position.quantity == 0; });
    for (FuturesPosition& position : m_customer.futuresPositions)
        position.todayLots = 0;
    m_customer.businessDate = Clock::Today();
}

std::optional<Refusal> Books::Place(OrderTicket ticket, int contract)
{
    if (ticket.side == OrderSide::Exercise) {
        ticket.price = kExercisePrice;
    } else if (ticket.priceKind != PriceKind::Limit) {
        if (!IsOffered(ticket.priceKind, ticket.holder.board))
            return Refusal{"该市场不支持此报价方式"};
        ticket.price = MarketPrice(ticket);
        if (ticket.price == 0)
            return Refusal{"没有可成交的报价,市价委托无效"};
    }
    if (auto refusal = Check(ticket))
        return refusal;

    Order order{contract,    ticket.holder, ticket.listing.code, ticket.listing.name,
                ticket.side, ticket.price,  ticket.quantity,     m_exchanges.Now()};
    order.business = ticket.business;
    order.frozenCash = CashNeeded(ticket.listing, order.side, order.price, order.quantity);
    m_customer.CashOf(order.holder).frozen += order.frozenCash;
    if (GivesShares(order.side))
        m_customer.FindPosition(order.holder, order.code)->frozen += order.quantity;
    Match(m_customer.orders.emplace_back(order));
    return std::nullopt;
}

std::optional<Refusal> Books::Check(const OrderTicket& ticket) const
{
    [[maybe_unused]] const auto& [holder, listing, side, priceKind, price, quantity, business] = ticket;
    if (listing.board != holder.board)
        return Refusal{"股东代码与证券所属市场不符"};
    if ((listing.kind == ListingKind::Repo) != (side == OrderSide::Lend))
        return Refusal{"该证券不能进行此类委托"};
    if (side == OrderSide::Exercise && listing.exercisesInto.isEmpty())
        return Refusal{"该证券不是认购权证"};
    if (listing.suspended)
        return Refusal{"该证券已停牌"};
    if (side != OrderSide::Exercise) {
        if (auto refusal = CheckPrice(listing, price))
            return refusal;
    }
    if (auto refusal = CheckQuantity(quantity))
        return refusal;

    const int64_t available = GivesShares(side) ? AvailableShares(holder, listing.code) : 0;
    if (GivesShares(side) && quantity > available)
        return Refusal{Format("可用股份不足,可用%d", available)};
    // An odd lot can only be sold, and only all at once.
    const int64_t oddLot = quantity % listing.Lot();
    if (oddLot != 0 && oddLot != available % listing.Lot())
        return Refusal{Format("委托数量必须是%d的整数倍", listing.Lot())};

    const Money cash = m_customer.CashOf(holder).Available(), needed = CashNeeded(listing, side, price, quantity);
    if (needed > cash)
        return Refusal{Format("可用资金不足,需要%s,可用%s", MoneyText(needed), MoneyText(cash))};
    return std::nullopt;
}

std::optional<Refusal> Books::Cancel(int contract)
{
    const auto order = std::ranges::find(m_customer.orders, contract, &Order::contract);
    if (order == m_customer.orders.end())
        return Refusal{"没有这笔委托"};
    if (order->state != OrderState::Open)
        return Refusal{order->state == OrderState::Filled ? "该委托已成交,不能撤单" : "该委托已撤单"};
    Release(*order, OrderState::Cancelled);
    return std::nullopt;
}

int64_t Books::MaxQuantity(const Holder& holder, const Listing& listing, OrderSide side, Money price) const
{
    if (GivesShares(side))
        return AvailableShares(holder, listing.code);
    if (price <= 0 || price > kMaxPrice)
        return 0;
    const Money cash = m_customer.CashOf(holder).Available();
    int64_t quantity = std::min(cash / UnitAmount(listing, price), kMaxOrderQuantity) / listing.Lot() * listing.Lot();
    while (quantity > 0 && CashNeeded(listing, side, price, quantity) > cash)
        quantity -= listing.Lot();
    return std::max<int64_t>(quantity, 0);
}

Money Books::MarketValue(const Position& position) const
{
    const auto listing = m_exchanges.Find(position.holder.board, position.code);
    return listing ? Times(UnitAmount(*listing, listing->Price()), position.quantity) : position.cost;
}

int64_t Books::AvailableShares(const Holder& holder, const QString& code) const
{
    const Position* position = m_customer.FindPosition(holder, code);
    return position ? position->Available() : 0;
}

void Books::Match(Order& order)
{
    const auto listing = m_exchanges.Find(order.holder.board, order.code);
    if (!listing)
        return;
    if (order.side == OrderSide::Exercise)
        return Fill(order, *listing, order.price);
    const Money opposite = OppositePrice(*listing, order.side);
    if (opposite > 0 && (order.side == OrderSide::Buy ? order.price >= opposite : order.price <= opposite))
        Fill(order, *listing, opposite);
}

void Books::Fill(Order& order, const Listing& listing, Money price)
{
    Release(order, OrderState::Filled);
    PriceFill(order, listing, price, m_exchanges.Now());
    m_customer.CashOf(order.holder).balance += order.NetAmount();
    if (GivesShares(order.side))
        m_customer.TakeShares(order.holder, order.code, order.quantity);
    if (PaysCash(order.side)) {
        const bool exercise = order.side == OrderSide::Exercise;
        const Listing received = exercise ? m_exchanges.Find(listing.board, listing.exercisesInto).value() : listing;
        AddShares(order.holder, received, order.quantity, -order.NetAmount());
    }
}

void Books::Release(Order& order, OrderState newState)
{
    order.state = newState;
    m_customer.CashOf(order.holder).frozen -= std::exchange(order.frozenCash, 0);
    if (order.IsFutures())
        return ReleaseLots(order);
    if (GivesShares(order.side))
        m_customer.FindPosition(order.holder, order.code)->frozen -= order.quantity;
}

// An order that closes holds the lots of the opposite position back until it is done.
void Books::ReleaseLots(const Order& order)
{
    if (order.offset == FuturesOffset::Open)
        return;
    const int direction = order.side == OrderSide::Buy ? 1 : 0;
    for (FuturesPosition& position : m_customer.futuresPositions) {
        if (position.contract == order.code && position.direction == direction) {
            position.frozen -= order.quantity;
            if (order.offset == FuturesOffset::CloseToday)
                position.frozenToday -= order.quantity;
        }
    }
}

void Books::AddShares(const Holder& holder, const Listing& listing, int64_t quantity, Money cost)
{
    Position& position = m_customer.AddShares(holder, listing.code, quantity, cost);
    if (listing.kind != ListingKind::Bond && listing.kind != ListingKind::Warrant)
        position.unsettled += quantity;
}

} // namespace practice::centre
