// The centre's portfolio baskets: a batch is opened, the centre works out its lines for a target number of shares,
// the client sends the lines, which the centre checks and holds, and then confirms the batch, which orders them all.
// A batch that is not confirmed on the line that opened it orders nothing.
// An ETF basket is the components of an ETF for a number of its shares: the centre keeps the batch's lines, the
// client sends only the lines that the customer amended, and the confirmation places the orders of every line.
#include "practice/centre/books/etf_catalogue.h"
#include "practice/centre/business/call.h"

namespace practice::centre {

namespace {

using F = FieldId;

enum Operation { kOpen = 1, kClose = 2, kAdjust = 3 };
constexpr int kBuy = 0;
constexpr int kSell = 1;
constexpr char kBatchText[] = "ZH";
constexpr char kEtfBatchText[] = "ETF";
constexpr int kLot = 100;

// How an ETF basket's line is priced.
struct EtfStrategy {
    int id;
    const char* name;
    PriceKind kind;
};
constexpr EtfStrategy kEtfStrategies[] = {
    {1, "限价委托", PriceKind::Limit},
    {2, "最优五档转限价", PriceKind::FiveLevelsThenLimit},
};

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
    // A batch that this line left unconfirmed is dropped with what it held.
    std::erase_if(call.customer.openBasketBatches,
                  [&](const auto& open) { return open.second.session == call.sessionId; });
    const int batch = ++call.customer.lastBasketBatch;
    call.customer.openBasketBatches[batch] = {.session = call.sessionId};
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
    if (shares < 0 || shares > kMaxOrderQuantity)
        return Refuse("委托数量无效");
    const int level = call.in.Int(F::Price);
    CWtCommon answer;
    for (const BasketMember& member : basket->members) {
        const Holder* holder = FirstHolder(call.customer, member.board);
        const std::optional<Listing> listing = call.exchanges.Find(member.board, member.code);
        if (!holder || !listing)
            continue;
        const Position* held = call.customer.FindPosition(*holder, member.code);
        const int64_t owned = held ? held->Available() : 0;
        const int64_t target = Times(shares, member.weight);
        const int64_t change = operation == kClose ? -owned : operation == kAdjust ? target - owned : target;
        const bool sells = change < 0;
        const Money price = LevelPrice(*listing, level, sells);
        const int64_t quantity = std::abs(change);
        if (inBatch)
            batch->second.sides[listing->code] = sells ? kSell : kBuy;
        answer.AddLine(HolderLine(*holder)
                           .SetItemValue(F::BasketCode, basket->code)
                           .SetItemValue(F::Code, listing->code)
                           .SetItemValue(F::Name, listing->name)
                           .SetItemValue(F::Operation, sells ? kSell : kBuy)
                           .SetItemValue(F::Price, listing->PriceText(price))
                           .SetItemValue(F::Quantity, quantity)
                           .SetItemValue(F::BasketAmount, MoneyText(Times(price, quantity)))
                           .SetItemValue(F::Strategy, 0)
                           .SetItemValue(F::ReservedQuantity, 0)
                           .SetItemValue(F::BasketLineFlag, 0));
    }
    return answer;
}

// The batch of that number, when it is open on the caller's line.
PortfolioBasketBatch* OpenBasketBatch(const Call& call, int number)
{
    const auto batch = call.customer.openBasketBatches.find(number);
    if (batch == call.customer.openBasketBatches.end() || batch->second.session != call.sessionId)
        return nullptr;
    return &batch->second;
}

OrderTicket TicketOf(const Call& call, const BasketHeldLine& line, const Listing& listing)
{
    return {{line.holder.code, line.holder.board, call.fundAccount.number},
            listing,
            line.sells ? OrderSide::Sell : OrderSide::Buy,
            PriceKind::Limit,
            line.price,
            line.quantity};
}

// Places the lines in these books, in their order; the first refusal names its security.
std::optional<Refusal> PlaceLines(const Call& call, Customer& customer, const std::vector<BasketHeldLine>& lines,
                                  int& contract)
{
    for (const BasketHeldLine& line : lines) {
        const std::optional<Listing> listing = call.exchanges.Find(line.holder.board, line.code);
        if (!listing)
            return Refusal{line.code + ":没有这个证券代码"};
        if (auto refusal = Books(customer, call.exchanges).Place(TicketOf(call, line, *listing), ++contract))
            return Refusal{line.code + ":" + refusal->reason};
    }
    return std::nullopt;
}

// A line of the batch is checked as if the batch's lines so far were ordered, and then held.
CWtCommon BasketOrder(const Call& call)
{
    const int number = call.in.Int(F::BatchNumber);
    PortfolioBasketBatch* batch = OpenBasketBatch(call, number);
    if (!batch)
        return Refuse("批次号无效");
    const Holder* holder = call.customer.FindHolder(call.Text(F::HolderCode));
    if (!holder || int(holder->board) != call.in.Int(F::AccountType))
        return Refuse("没有这个股东代码");
    const std::optional<Listing> listing = call.exchanges.Find(holder->board, call.Text(F::Code));
    if (!listing)
        return Refuse("没有这个证券代码");
    const int64_t quantity = call.in.Int(F::Quantity);
    if (quantity == 0)
        return Reply(WtLine().SetItemValue(F::BatchNumber, number));
    const auto side = batch->sides.find(listing->code);
    if (side == batch->sides.end())
        return Refuse("该证券不在组合中");
    const BasketHeldLine line{*holder, listing->code, side->second == kSell, ParseMoney(call.Text(F::Price)), quantity};
    Customer trial = call.customer;
    int contract = call.lastContract;
    if (const auto refusal = PlaceLines(call, trial, batch->lines, contract))
        return Refuse(refusal->reason);
    if (const auto refusal = Books(trial, call.exchanges).Place(TicketOf(call, line, *listing), ++contract))
        return Refuse(refusal->reason);
    batch->lines.push_back(line);
    return Reply(WtLine().SetItemValue(F::BatchNumber, number));
}

// Every held line of the batch becomes an order, or none does.
CWtCommon ConfirmBatch(const Call& call)
{
    const int number = call.in.Int(F::BatchNumber);
    const PortfolioBasketBatch* batch = OpenBasketBatch(call, number);
    if (!batch)
        return Refuse("批次号无效");
    const std::vector<BasketHeldLine> lines = batch->lines;
    call.customer.openBasketBatches.erase(number);
    Customer trial = call.customer;
    int contract = call.lastContract;
    if (const auto refusal = PlaceLines(call, trial, lines, contract))
        return Refuse(refusal->reason);
    PlaceLines(call, call.customer, lines, call.lastContract);
    return Reply(WtLine().SetItemValue(F::BatchNumber, number));
}

const EtfStrategy* FindStrategy(int id)
{
    const auto found = std::ranges::find(kEtfStrategies, id, &EtfStrategy::id);
    return found == std::end(kEtfStrategies) ? nullptr : &*found;
}

CWtCommon EtfStrategies(const Call&)
{
    CWtCommon answer;
    for (const EtfStrategy& strategy : kEtfStrategies)
        answer.AddLine(WtLine().SetItemValue(F::Strategy, strategy.id).SetItemValue(F::StrategyName, strategy.name));
    return answer;
}

CWtCommon EtfCodes(const Call&)
{
    CWtCommon answer;
    for (const EtfDefinition& etf : EtfCatalogue())
        answer.AddLine(WtLine().SetItemValue(F::BasketCode, etf.code).SetItemValue(F::BasketName, etf.name));
    return answer;
}

CWtCommon OpenEtfBatch(const Call& call)
{
    const int batch = ++call.customer.lastBasketBatch;
    call.customer.openEtfBatches[batch] = {};
    return Reply(WtLine().SetItemValue(F::BatchNumber, batch).SetItemValue(F::BatchText, kEtfBatchText));
}

WtLine EtfLineRecord(const Call& call, const QString& etfCode, int direction, const EtfBasketLine& line)
{
    const std::optional<Listing> listing = call.exchanges.Find(line.holder.board, line.code);
    return HolderLine(line.holder)
        .SetItemValue(F::BasketCode, etfCode)
        .SetItemValue(F::Code, line.code)
        .SetItemValue(F::Name, listing ? listing->name : QString())
        .SetItemValue(F::Operation, direction)
        .SetItemValue(F::StockQuantity, line.stockQuantity)
        .SetItemValue(F::BasketQuantity, line.basketQuantity)
        .SetItemValue(F::ReservedQuantity, line.reserved)
        .SetItemValue(F::Quantity, line.quantity)
        .SetItemValue(F::Price, line.price)
        .SetItemValue(F::Strategy, line.strategy)
        .SetItemValue(F::SubstitutionFlag, line.substitution)
        .SetItemValue(F::BasketLineFlag, 0);
}

// In a batch, the lines for that many ETF shares, which the batch keeps; else what one creation unit holds.
CWtCommon EtfComponents(const Call& call)
{
    // A request that names no ETF is about the first.
    const QString code = call.Text(F::EtfCode).isEmpty() ? call.Text(F::BasketCode) : call.Text(F::EtfCode);
    const EtfDefinition* etf = code.isEmpty() ? &EtfCatalogue().front() : FindEtf(code);
    if (!etf)
        return Refuse("没有这个ETF");
    const auto batch = call.customer.openEtfBatches.find(call.in.Int(F::BatchNumber));
    const bool inBatch = batch != call.customer.openEtfBatches.end();
    const int direction = inBatch ? call.in.Int(F::Operation) : kBuy;
    CWtCommon answer;
    // A later page shows the lines that the first one worked out, at their prices.
    if (inBatch && call.in.Int(F::Position) > 0 && batch->second.etfCode == etf->code) {
        for (const EtfBasketLine& line : batch->second.lines)
            answer.AddLine(EtfLineRecord(call, etf->code, batch->second.direction, line));
        return answer;
    }
    int64_t units = 1;
    if (inBatch) {
        const int64_t shares = call.Text(F::Quantity).toLongLong();
        if (shares <= 0 || shares % etf->unit != 0)
            return Refuse(QString("委托份额必须是最小申赎单位(%1份)的整数倍").arg(etf->unit));
        units = shares / etf->unit;
    }
    const Holder* holder = FirstHolder(call.customer, etf->board);
    if (!holder)
        return Refuse("没有这个市场的股东代码");
    const bool useInventory = call.in.Int(F::Mode) == 1;
    std::vector<EtfBasketLine> lines;
    for (const EtfComponent& component : etf->components) {
        const std::optional<Listing> listing = call.exchanges.Find(etf->board, component.code);
        if (!listing)
            continue;
        const Position* held = call.customer.FindPosition(*holder, component.code);
        EtfBasketLine line{.holder = *holder,
                           .code = listing->code,
                           .basketQuantity = Times(component.perUnit, units),
                           .stockQuantity = useInventory && held ? held->Available() : 0,
                           .price = listing->PriceText(LevelPrice(*listing, 1, direction == kSell)),
                           .strategy = 0, // the batch's, which its confirmation names
                           .substitution = int(component.substitution)};
        const bool cashOnly = component.substitution == Substitution::CashOnly;
        line.quantity = cashOnly ? 0 : direction == kSell ? line.basketQuantity : line.QuantityToBuy();
        answer.AddLine(EtfLineRecord(call, etf->code, direction, line));
        lines.push_back(line);
    }
    if (inBatch)
        batch->second = {.etfCode = etf->code, .direction = direction, .lines = std::move(lines)};
    return answer;
}

// An amended line of the batch: its price, strategy and reserved shares. Nothing is ordered yet.
CWtCommon AmendEtfLine(const Call& call)
{
    const auto batch = call.customer.openEtfBatches.find(call.in.Int(F::BatchNumber));
    if (batch == call.customer.openEtfBatches.end() || batch->second.direction < 0)
        return Refuse("批次号无效");
    const auto line = std::ranges::find(batch->second.lines, call.Text(F::Code), &EtfBasketLine::code);
    if (line == batch->second.lines.end() || line->holder.code != call.Text(F::HolderCode))
        return Refuse("该证券不在篮子中");
    if (line->substitution == int(Substitution::CashOnly))
        return Refuse("必须现金替代");
    const int strategy = call.in.Int(F::Strategy);
    if (!FindStrategy(strategy))
        return Refuse("没有这个委托策略");
    const int64_t reserved = call.in.Int(F::ReservedQuantity);
    const bool buys = batch->second.direction == kBuy;
    if (reserved < 0 || reserved > line->stockQuantity || (buys && reserved % kLot != 0))
        return Refuse("保留数量无效");
    if (ParseMoney(call.Text(F::Price)) <= 0)
        return Refuse("委托价格无效");
    line->price = call.Text(F::Price);
    line->strategy = strategy;
    if (buys) {
        line->reserved = reserved;
        line->quantity = line->QuantityToBuy();
    }
    return Reply(WtLine().SetItemValue(F::BatchNumber, batch->first));
}

std::vector<OrderTicket> EtfTickets(const Call& call, const EtfBasketBatch& batch, int strategyOfBatch)
{
    std::vector<OrderTicket> tickets;
    for (const EtfBasketLine& line : batch.lines) {
        const std::optional<Listing> listing = call.exchanges.Find(line.holder.board, line.code);
        if (!listing || line.quantity <= 0)
            continue;
        const EtfStrategy* strategy = FindStrategy(line.strategy > 0 ? line.strategy : strategyOfBatch);
        tickets.push_back({{line.holder.code, line.holder.board, call.fundAccount.number},
                           *listing,
                           batch.direction == kSell ? OrderSide::Sell : OrderSide::Buy,
                           strategy->kind,
                           ParseMoney(line.price),
                           line.quantity});
    }
    return tickets;
}

// Every line of the batch becomes an order, or none does.
CWtCommon ConfirmEtfBatch(const Call& call)
{
    const int number = call.in.Int(F::BatchNumber);
    const auto batch = call.customer.openEtfBatches.find(number);
    if (batch == call.customer.openEtfBatches.end() || batch->second.direction < 0)
        return Refuse("批次号无效");
    const int strategy = call.in.Int(F::Strategy);
    if (!FindStrategy(strategy))
        return Refuse("没有这个委托策略");
    const std::vector<OrderTicket> tickets = EtfTickets(call, batch->second, strategy);
    Customer trial = call.customer;
    for (int contract = call.lastContract; const OrderTicket& ticket : tickets)
        if (const auto refusal = Books(trial, call.exchanges).Place(ticket, ++contract))
            return Refuse(ticket.listing.code + ":" + refusal->reason);
    for (const OrderTicket& ticket : tickets)
        call.TheBooks().Place(ticket, ++call.lastContract);
    call.customer.openEtfBatches.erase(batch);
    return Reply(WtLine().SetItemValue(F::BatchNumber, number));
}

} // namespace

Services BasketServices()
{
    return {
        {StructId::PortfolioSummary, Choices},    {StructId::PortfolioCodes, Codes},
        {StructId::Portfolios, OpenBatch},        {StructId::PortfolioComponents, BasketLines, Service::Paged},
        {StructId::PortfolioOrder, BasketOrder},  {StructId::PortfolioBatch, ConfirmBatch},
        {StructId::EtfStrategies, EtfStrategies}, {StructId::EtfBasketCodes, EtfCodes},
        {StructId::EtfBaskets, OpenEtfBatch},     {StructId::EtfComponents, EtfComponents, Service::Paged},
        {StructId::EtfBasketOrder, AmendEtfLine}, {StructId::EtfBatch, ConfirmEtfBatch},
    };
}

} // namespace practice::centre
