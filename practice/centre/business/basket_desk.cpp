// The centre's portfolio baskets: a batch is opened, the centre works out its lines for a target number of shares,
// the client sends the lines, each an order in the books, and then confirms the batch.
#include "practice/centre/business/call.h"

namespace practice::centre {

namespace {

using F = FieldId;

enum Operation { kOpen = 1, kClose = 2, kAdjust = 3 };
constexpr int kBuy = 0;
constexpr int kSell = 1;
constexpr char kBatchText[] = "ZH";

struct BasketMember {
    const char* code;
    Board board;
    int weight; // shares for each share of the basket
};

struct Basket {
    const char* code;
    const char* name;
    std::vector<BasketMember> members;
};

const std::vector<Basket>& Baskets()
{
    static const std::vector<Basket> baskets = {
        {"000300",
         "沪深300组合",
         {{"600000", Board::ShanghaiA, 2},
          {"600036", Board::ShanghaiA, 1},
          {"600019", Board::ShanghaiA, 3},
          {"000001", Board::ShenzhenA, 2},
          {"000002", Board::ShenzhenA, 2}}},
    };
    return baskets;
}

const Basket* FindBasket(const QString& code)
{
    const auto found = std::ranges::find(Baskets(), code, [](const Basket& basket) { return QString(basket.code); });
    return found == Baskets().end() ? nullptr : &*found;
}

const Holder* FirstHolder(const Customer& customer, Board board)
{
    const auto found = std::ranges::find(customer.holders, board, &Holder::board);
    return found == customer.holders.end() ? nullptr : &*found;
}

Money LevelPrice(const Listing& listing, int level, bool sells)
{
    if (level <= 0 || level > kQuoteLevels)
        return listing.Price();
    const Money price = (sells ? listing.bids : listing.asks)[level - 1].price;
    return price > 0 ? price : listing.previousClose;
}

CWtCommon Choices(const Call&)
{
    return Done();
}

CWtCommon Codes(const Call&)
{
    CWtCommon answer;
    for (const Basket& basket : Baskets())
        answer.AddLine(WtLine()
                           .SetItemValue(F::BasketCode, basket.code)
                           .SetItemValue(F::BasketName, basket.name)
                           .SetItemValue(F::Market, int(basket.members.front().board)));
    return answer;
}

CWtCommon OpenBatch(const Call& call)
{
    const int batch = ++call.customer.lastBasketBatch;
    call.customer.openBasketBatches[batch] = {};
    return Reply(WtLine().SetItemValue(F::BatchNumber, batch).SetItemValue(F::BatchText, kBatchText));
}

CWtCommon BasketLines(const Call& call)
{
    // A request that names no basket is about the first.
    const QString code = call.Text(F::BasketCode);
    const Basket* basket = code.isEmpty() ? &Baskets().front() : FindBasket(code);
    if (!basket)
        return Refuse("没有这个组合");
    // The lines' sides are kept for the batch's orders; a list outside a batch is only a calculation.
    const auto batch = call.customer.openBasketBatches.find(call.in.Int(F::BatchNumber));
    const bool inBatch = batch != call.customer.openBasketBatches.end();
    const int operation = call.in.Int(F::Operation);
    const int64_t shares = call.Text(F::Quantity).toLongLong();
    const int level = call.in.Int(F::Price);
    CWtCommon answer;
    for (const BasketMember& member : basket->members) {
        const Holder* holder = FirstHolder(call.customer, member.board);
        const std::optional<Listing> listing = call.exchanges.Find(member.board, member.code);
        if (!holder || !listing)
            continue;
        const Position* held = call.customer.FindPosition(*holder, member.code);
        const int64_t owned = held ? held->Available() : 0;
        const int64_t target = shares * member.weight;
        const int64_t change = operation == kClose ? -owned : operation == kAdjust ? target - owned : target;
        const bool sells = change < 0;
        const Money price = LevelPrice(*listing, level, sells);
        const int64_t quantity = std::abs(change);
        if (inBatch)
            batch->second[listing->code] = sells ? kSell : kBuy;
        answer.AddLine(HolderLine(*holder)
                           .SetItemValue(F::BasketCode, basket->code)
                           .SetItemValue(F::Code, listing->code)
                           .SetItemValue(F::Name, listing->name)
                           .SetItemValue(F::Operation, sells ? kSell : kBuy)
                           .SetItemValue(F::Price, listing->PriceText(price))
                           .SetItemValue(F::Quantity, quantity)
                           .SetItemValue(F::BasketAmount, MoneyText(price * quantity))
                           .SetItemValue(F::Strategy, 0)
                           .SetItemValue(F::ReservedQuantity, 0)
                           .SetItemValue(F::BasketLineFlag, 0));
    }
    return answer;
}

CWtCommon BasketOrder(const Call& call)
{
    const auto batch = call.customer.openBasketBatches.find(call.in.Int(F::BatchNumber));
    if (batch == call.customer.openBasketBatches.end())
        return Refuse("批次号无效");
    const Holder* holder = call.customer.FindHolder(call.Text(F::HolderCode));
    if (!holder || int(holder->board) != call.in.Int(F::AccountType))
        return Refuse("没有这个股东代码");
    const std::optional<Listing> listing = call.exchanges.Find(holder->board, call.Text(F::Code));
    if (!listing)
        return Refuse("没有这个证券代码");
    const int64_t quantity = call.in.Int(F::Quantity);
    if (quantity == 0)
        return Reply(WtLine().SetItemValue(F::BatchNumber, batch->first));
    const auto line = batch->second.find(listing->code);
    if (line == batch->second.end())
        return Refuse("该证券不在组合中");
    const OrderSide side = line->second == kSell ? OrderSide::Sell : OrderSide::Buy;
    const OrderTicket ticket{{holder->code, holder->board, call.fundAccount.number},
                             *listing,
                             side,
                             PriceKind::Limit,
                             ParseMoney(call.Text(F::Price)),
                             quantity};
    if (const auto refusal = call.TheBooks().Place(ticket, call.lastContract + 1))
        return Refuse(refusal->reason);
    return Reply(
        WtLine().SetItemValue(F::ContractNumber, ++call.lastContract).SetItemValue(F::BatchNumber, batch->first));
}

CWtCommon ConfirmBatch(const Call& call)
{
    const int batch = call.in.Int(F::BatchNumber);
    if (!call.customer.openBasketBatches.erase(batch))
        return Refuse("批次号无效");
    return Reply(WtLine().SetItemValue(F::BatchNumber, batch));
}

} // namespace

Services BasketServices()
{
    return {
        {StructId::PortfolioSummary, Choices},   {StructId::PortfolioCodes, Codes},
        {StructId::Portfolios, OpenBatch},       {StructId::PortfolioComponents, BasketLines, Service::Paged},
        {StructId::PortfolioOrder, BasketOrder}, {StructId::PortfolioBatch, ConfirmBatch},
    };
}

} // namespace practice::centre
