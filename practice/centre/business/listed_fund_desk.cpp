// Funds bought and sold back through the exchange: listed funds subscribed with money and redeemed in shares, and
// ETFs created with their components and the cash component, or with a component share, and redeemed for money. All
// of it is done at once, at the price of the moment, so that the holdings, the money and the day's orders show it at
// the next query.
#include "practice/centre/books/etf_catalogue.h"
#include "practice/centre/business/call.h"

#include <algorithm>

namespace practice::centre {

namespace {

using F = FieldId;

enum Operation { kSubscribe = 79, kRedeem = 80 };
enum EtfOperation { kEtfSubscribe = 0, kEtfRedeem = 1, kEtfWithShares = 2 };
constexpr int kFundHolding = 76;

std::optional<Holder> HolderOf(const Call& call)
{
    const Holder* holder = call.customer.FindHolder(call.Text(F::HolderCode));
    if (!holder || int(holder->board) != call.in.Int(F::AccountType))
        return std::nullopt;
    return Holder{holder->code, holder->board, call.fundAccount.number};
}

std::optional<Listing> FundListing(const Call& call, FieldId code)
{
    const auto listing = call.exchanges.Find(Board(call.in.Int(F::AccountType)), call.Text(code));
    return listing && listing->kind == ListingKind::Fund && listing->Price() > 0 ? listing : std::nullopt;
}

bool IsEtf(const Listing& listing)
{
    return FindEtf(listing.code) != nullptr;
}

std::optional<Listing> EtfListing(const Call& call)
{
    const auto listing = FundListing(call, F::EtfCode);
    return listing && IsEtf(*listing) ? listing : std::nullopt;
}

// ETF shares are created and redeemed in whole creation units.
int64_t UnitOf(const Listing& etf)
{
    return FindEtf(etf.code)->unit;
}

bool IsComponentOf(const Listing& etf, const QString& code)
{
    return std::ranges::any_of(FindEtf(etf.code)->components,
                               [&](const EtfComponent& component) { return code == component.code; });
}

int64_t AvailableShares(Customer& customer, const Holder& holder, const QString& code)
{
    const Position* position = customer.FindPosition(holder, code);
    return position ? position->Available() : 0;
}

// Settled at once, and kept among the day's orders and trades as any order is: as asked (money for a subscription of
// a listed fund), with the shares that it credited or took and the money that it moved.
CWtCommon Settled(const Call& call, const Holder& holder, const Listing& listing, OrderSide side, int64_t asked,
                  int64_t shares, Money amount)
{
    const Money price = ParseMoney(call.Text(F::Price));
    Order order{0, holder, listing.code, listing.name, side, price > 0 ? price : listing.Price(), asked};
    order.fillPrice = listing.Price();
    order.filledQuantity = shares;
    order.amount = amount;
    return Settle(call, order);
}

// What creating ETF units takes: each component's shares, or their cash at the price of the moment where cash may
// stand in for lacking shares, and the cash component. A component that must be handed in and is lacking refuses it.
struct creation {
    std::vector<std::pair<QString, int64_t>> shares; // taken from the holdings, by code
    Money cash = 0;
    std::optional<QString> refusal;
};

creation CreationOf(const Call& call, const Holder& holder, const Listing& etf, int64_t units)
{
    const EtfDefinition& definition = *FindEtf(etf.code);
    creation made{.cash = Times(definition.cashPerUnit, units)};
    for (const EtfComponent& component : definition.components) {
        const int64_t needed = Times(component.perUnit, units);
        const bool inCash = component.substitution == Substitution::CashOnly;
        const int64_t handed = inCash ? 0 : std::min(needed, AvailableShares(call.customer, holder, component.code));
        if (handed < needed && component.substitution == Substitution::None)
            return {.refusal = QString("成份股%1可用数量不足,需要%2股").arg(component.code).arg(needed)};
        if (handed > 0)
            made.shares.emplace_back(component.code, handed);
        const auto listing = call.exchanges.Find(etf.board, component.code);
        made.cash += Times(needed - handed, listing ? listing->Price() : 0);
    }
    return made;
}

// The ETF shares that the holder's shares and the available money create, in whole creation units.
int64_t CreatableShares(const Call& call, const Listing& etf)
{
    constexpr int64_t kMostUnits = 1000;
    const Holder holder = HolderOf(call).value_or(Holder{{}, etf.board, call.fundAccount.number});
    const Money available = call.fundAccount.cash[CurrencyOf(etf.board)].Available();
    int64_t units = 0;
    while (units < kMostUnits) {
        const creation next = CreationOf(call, holder, etf, units + 1);
        if (next.refusal || next.cash > available)
            break;
        ++units;
    }
    return units * UnitOf(etf);
}

int64_t WholeYuan(Money amount)
{
    return std::max<Money>(amount, 0) / kYuan;
}

// The money that a subscription may spend, in whole yuan.
int64_t SubscriptionLimit(const Call& call, const Listing& listing)
{
    return WholeYuan(call.fundAccount.cash[CurrencyOf(listing.board)].Available());
}

CWtCommon SubscribeOrRedeem(const Call& call)
{
    const auto holder = HolderOf(call);
    if (!holder)
        return Refuse("没有这个股东代码");
    const auto listing = FundListing(call, F::Code);
    if (!listing)
        return Refuse("该证券不是上市基金");
    Cash& cash = call.customer.CashOf(*holder);
    // A subscription is in whole yuan, a redemption in whole shares.
    const bool subscription = call.in.Int(F::Operation) == kSubscribe;
    const std::optional<int64_t> whole = WholeNumberOf(call.Text(F::Quantity));
    if (!whole && ParseMoney(call.Text(F::Quantity)) <= 0)
        return Refuse("委托数量无效");
    if (!whole)
        return Refuse(subscription ? WholeNumberRefusal(call.Text(F::Quantity), "申购金额", "元")
                                   : WholeNumberRefusal(call.Text(F::Quantity), "赎回份额", "份"));
    const int64_t quantity = *whole;
    if (subscription) {
        const Money amount = Times(quantity, kYuan);
        const int64_t shares = amount / listing->Price();
        if (amount > cash.Available())
            return Refuse("可用资金不足");
        if (shares == 0)
            return Refuse("申购金额不足一份基金");
        cash.balance -= amount;
        call.customer.AddShares(*holder, listing->code, shares, amount);
        return Settled(call, *holder, *listing, OrderSide::Subscribe, quantity, shares, amount);
    }
    if (quantity > AvailableShares(call.customer, *holder, listing->code))
        return Refuse("可赎回份额不足");
    call.customer.TakeShares(*holder, listing->code, quantity);
    const Money paid = Times(quantity, listing->Price());
    cash.balance += paid;
    return Settled(call, *holder, *listing, OrderSide::Redeem, quantity, quantity, paid);
}

CWtCommon EtfInfo(const Call& call)
{
    const auto listing = EtfListing(call);
    if (!listing)
        return Refuse("没有这个ETF代码");
    const Money available = call.fundAccount.cash[CurrencyOf(listing->board)].Available();
    WtLine line = WtLine()
                      .SetItemValue(F::EtfName, listing->name)
                      .SetItemValue(F::Available, MoneyText(std::max<Money>(available, 0)));
    const auto holder = HolderOf(call);
    switch (call.in.Int(F::EtfOperation)) {
    case kEtfSubscribe: line.SetItemValue(F::AvailableQuantity, CreatableShares(call, *listing)); break;
    case kEtfRedeem:
        line.SetItemValue(F::AvailableQuantity, holder ? AvailableShares(call.customer, *holder, listing->code) : 0);
        break;
    default: break;
    }
    return Reply(line);
}

CWtCommon EtfSubscription(const Call& call)
{
    const auto holder = HolderOf(call);
    if (!holder)
        return Refuse("没有这个股东代码");
    const auto etf = EtfListing(call);
    if (!etf)
        return Refuse("没有这个ETF代码");
    const int64_t quantity = call.in.Int(F::EtfQuantity);
    if (quantity <= 0)
        return Refuse("委托数量无效");
    Cash& cash = call.customer.CashOf(*holder);
    switch (call.in.Int(F::EtfOperation)) {
    case kEtfSubscribe: {
        if (quantity % UnitOf(*etf) != 0)
            return Refuse(QString("申购份额必须是%1份的整数倍").arg(UnitOf(*etf)));
        const creation made = CreationOf(call, *holder, *etf, quantity / UnitOf(*etf));
        if (made.refusal)
            return Refuse(*made.refusal);
        if (made.cash > cash.Available())
            return Refuse(QString("可用资金不足,需要现金%1").arg(MoneyText(made.cash)));
        Money cost = made.cash;
        for (const auto& [code, shares] : made.shares)
            cost += call.customer.TakeShares(*holder, code, shares);
        cash.balance -= made.cash;
        call.customer.AddShares(*holder, etf->code, quantity, cost);
        return Settled(call, *holder, *etf, OrderSide::Subscribe, quantity, quantity, made.cash);
    }
    case kEtfRedeem:
        if (quantity % UnitOf(*etf) != 0)
            return Refuse(QString("赎回份额必须是%1份的整数倍").arg(UnitOf(*etf)));
        if (quantity > AvailableShares(call.customer, *holder, etf->code))
            return Refuse("可赎回份额不足");
        {
            call.customer.TakeShares(*holder, etf->code, quantity);
            const Money paid = Times(quantity, etf->Price());
            cash.balance += paid;
            return Settled(call, *holder, *etf, OrderSide::Redeem, quantity, quantity, paid);
        }
    case kEtfWithShares: {
        const auto share = call.exchanges.Find(holder->board, call.Text(F::Code));
        if (!share || !IsComponentOf(*etf, share->code))
            return Refuse("该证券不是成份股");
        if (quantity > AvailableShares(call.customer, *holder, share->code))
            return Refuse("成份股可用数量不足");
        const int64_t units = ShareOf(quantity, share->Price(), etf->Price());
        if (units == 0)
            return Refuse("认购数量不足一份ETF");
        const Money cost = call.customer.TakeShares(*holder, share->code, quantity);
        call.customer.AddShares(*holder, etf->code, units, cost);
        return Settled(call, *holder, *etf, OrderSide::Subscribe, units, units, 0);
    }
    default: return Refuse("模拟交易中心不办理此类委托");
    }
}

} // namespace

bool IsListedFundOperation(int operation)
{
    return operation == kSubscribe || operation == kRedeem;
}

bool IsFundHoldingQuestion(const Call& call)
{
    return call.in.Int(F::HoldingKind) == kFundHolding;
}

CWtCommon PlaceListedFundOrder(const Call& call)
{
    return SubscribeOrRedeem(call);
}

CWtCommon ListedFundHolding(const Call& call)
{
    const auto listing = FundListing(call, F::Code);
    if (!listing)
        return Refuse("该证券不是上市基金");
    // An ETF is created in shares, a listed fund subscribed with money.
    const Money available = call.fundAccount.cash[CurrencyOf(listing->board)].Available();
    return Reply(WtLine()
                     .SetItemValue(F::Name, listing->name)
                     .SetItemValue(F::Available, MoneyText(std::max<Money>(available, 0)))
                     .SetItemValue(F::MaxQuantity, IsEtf(*listing) ? CreatableShares(call, *listing)
                                                                   : SubscriptionLimit(call, *listing)));
}

CWtCommon ListedFundMaxQuantity(const Call& call)
{
    const auto listing = FundListing(call, F::Code);
    if (!listing)
        return Refuse("该证券不是上市基金");
    return Reply(WtLine().SetItemValue(F::AvailableQuantity, SubscriptionLimit(call, *listing)));
}

Services ListedFundServices()
{
    return {
        {StructId::EtfSubscriptionInfo, EtfInfo},
        {StructId::EtfSubscription, EtfSubscription},
    };
}

} // namespace practice::centre
