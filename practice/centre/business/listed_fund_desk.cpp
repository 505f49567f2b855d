// Funds bought and sold back through the exchange: listed funds subscribed with money and redeemed in shares, and
// ETFs created with money or with a component share and redeemed for money. All of it is done at once, at the price
// of the moment, so that the holdings and the money show it at the next query.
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

// The ETF shares that the available money creates, at the ETF's price.
int64_t CreatableShares(Money available, const Listing& etf)
{
    return std::max<Money>(available, 0) / etf.Price() / UnitOf(etf) * UnitOf(etf);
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

CWtCommon Contract(const Call& call)
{
    return Reply(WtLine().SetItemValue(F::ContractNumber, ++call.lastContract));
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
        return Refuse(subscription ? "申购金额须为整数元" : "赎回份额须为整数份");
    const int64_t quantity = *whole;
    if (subscription) {
        const Money amount = quantity * kYuan;
        const int64_t shares = amount / listing->Price();
        if (amount > cash.Available())
            return Refuse("可用资金不足");
        if (shares == 0)
            return Refuse("申购金额不足一份基金");
        cash.balance -= amount;
        call.customer.AddShares(*holder, listing->code, shares, amount);
        return Contract(call);
    }
    if (quantity > AvailableShares(call.customer, *holder, listing->code))
        return Refuse("可赎回份额不足");
    call.customer.TakeShares(*holder, listing->code, quantity);
    cash.balance += quantity * listing->Price();
    return Contract(call);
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
    case kEtfSubscribe: line.SetItemValue(F::AvailableQuantity, CreatableShares(available, *listing)); break;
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
        const Money amount = quantity * etf->Price();
        if (amount > cash.Available())
            return Refuse("可用资金不足");
        cash.balance -= amount;
        call.customer.AddShares(*holder, etf->code, quantity, amount);
        return Contract(call);
    }
    case kEtfRedeem:
        if (quantity % UnitOf(*etf) != 0)
            return Refuse(QString("赎回份额必须是%1份的整数倍").arg(UnitOf(*etf)));
        if (quantity > AvailableShares(call.customer, *holder, etf->code))
            return Refuse("可赎回份额不足");
        call.customer.TakeShares(*holder, etf->code, quantity);
        cash.balance += quantity * etf->Price();
        return Contract(call);
    case kEtfWithShares: {
        const auto share = call.exchanges.Find(holder->board, call.Text(F::Code));
        if (!share || !IsComponentOf(*etf, share->code))
            return Refuse("该证券不是成份股");
        if (quantity > AvailableShares(call.customer, *holder, share->code))
            return Refuse("成份股可用数量不足");
        const int64_t units = quantity * share->Price() / etf->Price();
        if (units == 0)
            return Refuse("认购数量不足一份ETF");
        const Money cost = call.customer.TakeShares(*holder, share->code, quantity);
        call.customer.AddShares(*holder, etf->code, units, cost);
        return Contract(call);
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
                     .SetItemValue(F::MaxQuantity, IsEtf(*listing) ? CreatableShares(available, *listing)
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
