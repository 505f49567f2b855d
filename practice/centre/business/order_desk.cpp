// Orders, their cancellation, and what a page asks before it sends one.
#include "practice/centre/business/call.h"

#include <algorithm>

namespace practice::centre {

namespace {

using F = FieldId;

enum Operation { kBuy = 0, kSell = 1, kMarketBuy = 67, kMarketSell = 68, kExercise = 86 };
constexpr int kLotsUnit = 1;
constexpr int kBondsInLot = 10;
constexpr int kCallWarrant = 0;
constexpr int kCreditHolding = 88;

const QString kUnknownCode = "没有这个证券代码";
constexpr char kDesignationCode[] = "799999";

std::optional<Listing> ListingOf(const Call& call)
{
    return call.exchanges.Find(Board(call.in.Int(F::AccountType)), call.Text(F::Code));
}

// The holder trades with the fund account that the request names, not with its default one.
std::optional<Holder> HolderOf(const Call& call)
{
    const Holder* holder = call.customer.FindHolder(call.Text(F::HolderCode));
    if (!holder || int(holder->board) != call.in.Int(F::AccountType))
        return std::nullopt;
    return Holder{holder->code, holder->board, call.fundAccount.number};
}

// For questions, which need no shareholder of the security's board: its cash is what matters.
Holder AskingHolder(const Call& call, const Listing& listing)
{
    return {call.Text(F::HolderCode), listing.board, call.fundAccount.number};
}

std::optional<OrderSide> SideOf(const Call& call, const Listing& listing)
{
    switch (call.in.Int(F::Operation)) {
    case kBuy:
    case kMarketBuy: return OrderSide::Buy;
    case kSell:
    case kMarketSell: return listing.kind == ListingKind::Repo ? OrderSide::Lend : OrderSide::Sell;
    case kExercise: return OrderSide::Exercise;
    default: return std::nullopt;
    }
}

bool IsMarketOrder(const Call& call)
{
    const int operation = call.in.Int(F::Operation);
    return operation == kMarketBuy || operation == kMarketSell;
}

// The order pages show a maximum as it comes, beside the unit that the settings gave them.
int64_t InShownUnit(const Call& call, const Listing& listing, int64_t quantity)
{
    const bool inLots = call.options.remoteSettings.Int("GZ", IsShanghai(listing.board) ? "SHGZDW" : "SZGZDW") != 0;
    return listing.IsDebt() && inLots ? quantity / kBondsInLot : quantity;
}

WtLine NameAndCash(const Call& call, const Listing& listing)
{
    return WtLine()
        .SetItemValue(F::Name, listing.name)
        .SetItemValue(F::Available, MoneyText(call.fundAccount.cash[CurrencyOf(listing.board)].Available()));
}

CWtCommon FiveLevelQuote(const Call& call)
{
    if (IsFuturesRequest(call))
        return FuturesQuote(call);
    const auto listing = ListingOf(call);
    if (!listing)
        return Refuse(kUnknownCode);
    WtLine line;
    line.SetItemValue(F::Code, listing->code)
        .SetItemValue(F::Name, listing->name)
        .SetItemValue(F::PreviousClose, listing->PriceText(listing->previousClose))
        .SetItemValue(F::LastPrice, listing->PriceText(listing->last))
        .SetItemValue(F::Interest, MoneyText(listing->interest, 3))
        .SetItemValue(F::HasLimits, listing->HasLimits());
    if (listing->HasLimits()) {
        line.SetItemValue(F::LimitUp, listing->PriceText(listing->limitUp))
            .SetItemValue(F::LimitDown, listing->PriceText(listing->limitDown));
    }
    for (int level = 0; level < kQuoteLevels; ++level) {
        line.SetItemValue(QuoteLevel(F::BidPrice, level), listing->PriceText(listing->bids[level].price))
            .SetItemValue(QuoteLevel(F::BidVolume, level), listing->bids[level].volume)
            .SetItemValue(QuoteLevel(F::AskPrice, level), listing->PriceText(listing->asks[level].price))
            .SetItemValue(QuoteLevel(F::AskVolume, level), listing->asks[level].volume);
    }
    return Reply(line);
}

CWtCommon HoldingOfCode(const Call& call)
{
    if (IsFuturesRequest(call))
        return FuturesHolding(call);
    if (call.in.Int(F::HoldingKind) == kCreditHolding)
        return CreditHolding(call);
    if (IsFundHoldingQuestion(call))
        return ListedFundHolding(call);
    const auto listing = ListingOf(call);
    return listing ? Reply(NameAndCash(call, *listing)) : Refuse(kUnknownCode);
}

CWtCommon WarrantInfo(const Call& call)
{
    const auto listing = ListingOf(call);
    if (!listing || listing->exercisesInto.isEmpty())
        return Refuse("该证券不是认购权证");
    const int64_t held = call.TheBooks().MaxQuantity(AskingHolder(call, *listing), *listing, OrderSide::Exercise, 0);
    return Reply(NameAndCash(call, *listing)
                     .SetItemValue(F::MaxQuantity, held)
                     .SetItemValue(F::Price, listing->PriceText(kExercisePrice))
                     .SetItemValue(F::OrderKind, kCallWarrant));
}

CWtCommon MaxQuantity(const Call& call)
{
    if (IsCreditOperation(call.in.Int(F::Operation)))
        return CreditMaxQuantity(call);
    if (IsListedFundOperation(call.in.Int(F::Operation)))
        return ListedFundMaxQuantity(call);
    const auto listing = ListingOf(call);
    const auto side = listing ? SideOf(call, *listing) : std::nullopt;
    if (!side)
        return Refuse(kUnknownCode);
    const Money highest = std::max({listing->limitUp, listing->asks.back().price, listing->Price()});
    const Money price = IsMarketOrder(call) ? highest : ParseMoney(call.Text(F::LastPrice));
    const int64_t quantity = call.TheBooks().MaxQuantity(AskingHolder(call, *listing), *listing, *side, price);
    return Reply(WtLine().SetItemValue(F::AvailableQuantity, InShownUnit(call, *listing, quantity)));
}

// An order for this code designates the shareholder to the firm: it trades nothing, and is done at once.
CWtCommon Designate(const Call& call)
{
    constexpr Money kDesignationPrice = kYuan;
    Holder* holder = call.customer.FindHolder(call.Text(F::HolderCode));
    if (!holder || holder->board != Board::ShanghaiA || int(holder->board) != call.in.Int(F::AccountType))
        return Refuse("只有上海A股股东可以指定交易");
    if (holder->designated)
        return Refuse("该股东已经指定交易");
    holder->designated = true;
    Order order{0,
                {holder->code, holder->board, call.fundAccount.number},
                kDesignationCode,
                "指定交易",
                OrderSide::Buy,
                kDesignationPrice,
                1};
    order.business = "指定交易";
    order.fillPrice = kDesignationPrice;
    order.filledQuantity = 1;
    order.moved = 0;
    return Settle(call, order);
}

CWtCommon PlaceOrder(const Call& call)
{
    if (call.in.Has(F::OpenClose))
        return PlaceFuturesOrder(call);
    if (IsCreditOperation(call.in.Int(F::Operation)))
        return PlaceCreditOrder(call);
    if (IsListedFundOperation(call.in.Int(F::Operation)))
        return PlaceListedFundOrder(call);
    if (call.Text(F::Code) == kDesignationCode)
        return Designate(call);
    const auto holder = HolderOf(call);
    if (!holder)
        return Refuse("没有这个股东代码");
    const auto listing = ListingOf(call);
    if (!listing)
        return Refuse(kUnknownCode);
    const auto side = SideOf(call, *listing);
    if (!side)
        return Refuse("模拟交易中心不办理此类委托");
    const auto priceKind = IsMarketOrder(call) ? PriceKind(call.in.Int(F::OrderKind)) : PriceKind::Limit;
    if (IsMarketOrder(call) && priceKind == PriceKind::Limit)
        return Refuse("市价委托缺少报价方式");

    const bool inLots = listing->IsDebt() && call.in.Int(F::Unit) == kLotsUnit;
    const int64_t quantity = int64_t(call.in.Int(F::Quantity)) * (inLots ? kBondsInLot : 1);
    const OrderTicket ticket{*holder, *listing, *side, priceKind, ParseMoney(call.Text(F::Price)), quantity};
    if (const auto refusal = call.TheBooks().Place(ticket, call.lastContract + 1))
        return Refuse(refusal->reason);
    return Reply(WtLine().SetItemValue(F::ContractNumber, ++call.lastContract));
}

// A bond becomes shares at the share's previous close, or goes back to its issuer at its face value. Both at once.
CWtCommon ConvertBond(const Call& call)
{
    constexpr Money kFaceValue = 100 * kYuan;
    const auto holder = HolderOf(call);
    if (!holder)
        return Refuse("没有这个股东代码");
    const auto listing = ListingOf(call);
    if (!listing || listing->convertsInto.isEmpty())
        return Refuse("该证券不是可转债");
    const int64_t sheets = call.in.Int(F::Quantity);
    Position* bonds = call.customer.FindPosition(*holder, listing->code);
    if (sheets <= 0)
        return Refuse("委托数量无效");
    if (!bonds || bonds->Available() < sheets)
        return Refuse("可用债券数量不足");
    const bool conversion = call.in.Int(F::Operation) == kBuy;
    Order order{0,          *holder, listing->code, listing->name, conversion ? OrderSide::Buy : OrderSide::Sell,
                kFaceValue, sheets};
    order.business = conversion ? "转股" : "回售";
    order.fillPrice = kFaceValue;
    order.filledQuantity = sheets;
    order.amount = Times(sheets, kFaceValue);
    if (conversion) {
        const auto share = call.exchanges.Find(holder->board, listing->convertsInto);
        if (!share || share->previousClose <= 0)
            return Refuse("转股标的无效");
        const int64_t shares = ShareOf(sheets, kFaceValue, share->previousClose);
        if (shares == 0)
            return Refuse("转股数量不足一股");
        const Money cost = call.customer.TakeShares(*holder, listing->code, sheets);
        call.customer.AddShares(*holder, share->code, shares, cost);
        order.moved = 0;
    } else {
        call.customer.TakeShares(*holder, listing->code, sheets);
        call.customer.CashOf(*holder).balance += order.NetAmount();
    }
    return Settle(call, order);
}

CWtCommon CancelOrder(const Call& call)
{
    if (const auto refusal = call.TheBooks().Cancel(call.in.Int(F::ContractNumber)))
        return Refuse(refusal->reason);
    return Reply(WtLine().SetItemValue(F::ContractNumber, call.Text(F::ContractNumber)));
}

CWtCommon GiveUpAllotment(const Call& call)
{
    auto& allotments = call.customer.allotments;
    const auto allotment = std::ranges::find_if(allotments, [&](const Allotment& won) {
        return won.code == call.Text(F::Code) && won.holder.code == call.Text(F::HolderCode);
    });
    if (allotment == allotments.end())
        return Refuse("没有这笔中签");
    const int quantity = call.in.Int(F::HeldQuantity);
    if (quantity <= 0 || quantity > allotment->quantity)
        return Refuse("放弃数量无效");
    allotment->quantity -= quantity;
    if (allotment->quantity == 0)
        allotments.erase(allotment);
    return Done();
}

} // namespace

Services OrderServices()
{
    return {
        {StructId::Quote, FiveLevelQuote},    {StructId::HoldingOfCode, HoldingOfCode},
        {StructId::WarrantInfo, WarrantInfo}, {StructId::MaxQuantity, MaxQuantity},
        {StructId::Order, PlaceOrder},        {StructId::ConvertibleBond, ConvertBond},
        {StructId::CancelOrder, CancelOrder}, {StructId::GiveUpAllotment, GiveUpAllotment},
    };
}

} // namespace practice::centre
