// Margin trading: buying with money lent, selling shares lent, and paying both back.
#include "practice/centre/business/call.h"

#include <algorithm>

namespace practice::centre {

namespace {

using F = FieldId;

enum Operation {
    kMarginBuy = 69,
    kShortSell = 70,
    kBuyToReturn = 71,
    kTransferRemainder = 72,
    kReturnFromHolding = 73,
    kTransferCollateral = 74,
    kRepayInCash = 75,
};
constexpr int64_t kLendableShares = 100'000;

std::optional<Listing> ListingOf(const Call& call)
{
    return call.exchanges.Find(Board(call.in.Int(F::AccountType)), call.Text(F::Code));
}

const Holder* HolderOf(const Call& call)
{
    const Holder* holder = call.customer.FindHolder(call.Text(F::HolderCode));
    return holder && int(holder->board) == call.in.Int(F::AccountType) ? holder : nullptr;
}

int64_t AvailableShares(const Call& call, const QString& code)
{
    const Holder* holder = HolderOf(call);
    const Position* position = holder ? call.customer.FindPosition(*holder, code) : nullptr;
    return position ? position->Available() : 0;
}

int64_t LentShares(const Call& call, const QString& code)
{
    const auto lent = call.customer.credit->lentShares.find(code);
    return lent == call.customer.credit->lentShares.end() ? 0 : lent->second;
}

int64_t InLots(int64_t quantity, const Listing& listing)
{
    return quantity / listing.Lot() * listing.Lot();
}

// Of an operation on a security; the cash repayment names none.
int64_t MaxOf(const Call& call, const Listing& listing, Money price)
{
    const CreditBook& credit = *call.customer.credit;
    switch (call.in.Int(F::Operation)) {
    case kMarginBuy: return price > 0 ? InLots(credit.Available() / price, listing) : 0;
    case kShortSell: return kLendableShares;
    case kBuyToReturn: return LentShares(call, listing.code);
    default: return AvailableShares(call, listing.code);
    }
}

// What the lists call each business; a margin buy and a buy to return go through the books as buys.
const char* BusinessText(int operation)
{
    constexpr const char* kTexts[] = {"融资买入", "融券卖出",   "买券还券", "余券划转",
                                      "现券还券", "担保品划转", "现金还款"};
    return kTexts[operation - kMarginBuy];
}

// A business that the books keep no order for is done at once: it is listed with what it moved.
CWtCommon Accepted(const Call& call, const Holder& holder, const QString& code, const QString& name, Money price,
                   int64_t quantity, Money moved)
{
    const int operation = call.in.Int(F::Operation);
    const bool sells = operation == kShortSell;
    Order order{0, holder, code, name, sells ? OrderSide::Sell : OrderSide::Buy, price, quantity};
    order.business = BusinessText(operation);
    order.fillPrice = price;
    order.filledQuantity = quantity;
    order.amount = sells ? Times(price, quantity) : std::abs(moved);
    order.moved = moved;
    return Settle(call, order);
}

CWtCommon RepayInCash(const Call& call)
{
    CreditBook& credit = *call.customer.credit;
    const auto repaid = AmountOf(call.Text(F::Quantity));
    if (!repaid)
        return Refuse(AmountRefusal(call.Text(F::Quantity), "还款金额"));
    const Money amount = *repaid;
    Cash& cash = call.fundAccount.cash[kRenminbi];
    if (amount > credit.debt)
        return Refuse("还款金额大于负债金额");
    if (amount > cash.Available())
        return Refuse("可用资金不足");
    cash.balance -= amount;
    credit.debt -= amount;
    return Accepted(call, {}, {}, "现金还款", 0, 0, -amount);
}

} // namespace

bool IsCreditOperation(int operation)
{
    return operation >= kMarginBuy && operation <= kRepayInCash;
}

CWtCommon PlaceCreditOrder(const Call& call)
{
    if (!call.customer.credit)
        return Refuse("该帐户不是信用帐户");
    CreditBook& credit = *call.customer.credit;
    const int operation = call.in.Int(F::Operation);
    if (operation == kRepayInCash)
        return RepayInCash(call);
    const Holder* holder = HolderOf(call);
    if (!holder)
        return Refuse("没有这个股东代码");
    const auto listing = ListingOf(call);
    if (!listing)
        return Refuse("没有这个证券代码");
    const int64_t quantity = call.in.Int(F::Quantity);
    if (quantity <= 0)
        return Refuse("委托数量无效");
    const Money price = ParseMoney(call.Text(F::Price));

    const Holder trading{holder->code, holder->board, call.fundAccount.number};
    Books books = call.TheBooks();
    switch (operation) {
    case kMarginBuy: {
        // Before the loan is worked out, so that it is one that the exchange would take.
        if (const auto refusal = CheckPrice(*listing, price))
            return Refuse(refusal->reason);
        if (const auto refusal = CheckQuantity(quantity))
            return Refuse(refusal->reason);
        const Money amount = Times(price, quantity);
        if (amount > credit.Available())
            return Refuse("融资额度不足");
        // The loan is paid in first, so that the order freezes lent money rather than the customer's own.
        Cash& cash = call.customer.CashOf(trading);
        cash.balance += amount;
        const OrderTicket ticket{trading, *listing, OrderSide::Buy, PriceKind::Limit, price, quantity, "融资买入"};
        if (const auto refusal = books.Place(ticket, call.lastContract + 1)) {
            cash.balance -= amount;
            return Refuse(refusal->reason);
        }
        credit.debt += amount;
        return Reply(WtLine().SetItemValue(F::ContractNumber, ++call.lastContract));
    }
    case kShortSell:
        if (const auto refusal = CheckPrice(*listing, price))
            return Refuse(refusal->reason);
        if (quantity > kLendableShares - LentShares(call, listing->code))
            return Refuse("可融券数量不足");
        credit.lentShares[listing->code] += quantity;
        return Accepted(call, trading, listing->code, listing->name, price, quantity, 0);
    case kBuyToReturn: {
        if (quantity > LentShares(call, listing->code))
            return Refuse("还券数量大于融券数量");
        const OrderTicket ticket{trading, *listing, OrderSide::Buy, PriceKind::Limit, price, quantity, "买券还券"};
        if (const auto refusal = books.Place(ticket, call.lastContract + 1))
            return Refuse(refusal->reason);
        credit.lentShares[listing->code] -= quantity;
        return Reply(WtLine().SetItemValue(F::ContractNumber, ++call.lastContract));
    }
    case kReturnFromHolding:
        if (quantity > std::min(LentShares(call, listing->code), AvailableShares(call, listing->code)))
            return Refuse("可还券数量不足");
        call.customer.TakeShares(trading, listing->code, quantity);
        credit.lentShares[listing->code] -= quantity;
        return Accepted(call, trading, listing->code, listing->name, 0, quantity, 0);
    default:
        // The shares move between the credit and the ordinary account, which the practice books keep as one.
        if (quantity > AvailableShares(call, listing->code))
            return Refuse("可划转数量不足");
        return Accepted(call, trading, listing->code, listing->name, 0, quantity, 0);
    }
}

CWtCommon CreditMaxQuantity(const Call& call)
{
    if (!call.customer.credit)
        return Refuse("该帐户不是信用帐户");
    if (call.in.Int(F::Operation) == kRepayInCash) {
        return Reply(WtLine()
                         .SetItemValue(F::AvailableQuantity, MoneyText(call.customer.credit->debt))
                         .SetItemValue(F::Available, MoneyText(call.fundAccount.cash[kRenminbi].Available())));
    }
    const auto listing = ListingOf(call);
    if (!listing)
        return Refuse("没有这个证券代码");
    return Reply(
        WtLine().SetItemValue(F::AvailableQuantity, MaxOf(call, *listing, ParseMoney(call.Text(F::LastPrice)))));
}

CWtCommon CreditHolding(const Call& call)
{
    if (!call.customer.credit)
        return Refuse("该帐户不是信用帐户");
    const auto listing = ListingOf(call);
    if (!listing)
        return Refuse("没有这个证券代码");
    return Reply(WtLine()
                     .SetItemValue(F::Name, listing->name)
                     .SetItemValue(F::Available, MoneyText(call.customer.credit->Available()))
                     .SetItemValue(F::MaxQuantity, MaxOf(call, *listing, listing->Price())));
}

namespace {

CWtCommon CreditPositions(const Call& call)
{
    if (!call.customer.credit)
        return Refuse("该帐户不是信用帐户");
    CWtCommon answer;
    for (const Position& position : call.customer.positions) {
        const auto listing = call.exchanges.Find(position.holder.board, position.code);
        answer.AddLine(HolderLine(position.holder)
                           .SetItemValue(F::Code, position.code)
                           .SetItemValue(F::Name, listing ? listing->name : QString())
                           .SetItemValue(F::HeldQuantity, position.quantity)
                           .SetItemValue(F::AvailableQuantity, position.Available()));
    }
    return answer;
}

} // namespace

Services CreditServices()
{
    return {{StructId::CreditPositions, CreditPositions, Service::Paged}};
}

} // namespace practice::centre
