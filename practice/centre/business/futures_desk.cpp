// Futures: the contracts, their quotes, orders that open and close positions, and the settlement statement.
#include "platform/format.h"
#include "practice/centre/business/call.h"

#include <algorithm>

namespace practice::centre {

namespace {

using F = FieldId;

constexpr int kFuturesStatementMode = 2;
constexpr int kMonthlyStatement = 1;

struct Contract {
    const char* code;
    const char* name;
    int exchange; // the value of the market field
    int unit;     // of one lot
    Money price;
    Money tick;
};

// The futures exchanges' own numbers: 1 Zhengzhou, 2 Dalian, 3 Shanghai, 4 the financial futures exchange.
constexpr Contract kContracts[] = {
    {"IF2701", "股指2701", 4, 300, 3'850'200, 200},
    {"cu2702", "沪铜2702", 3, 5, 68'540'000, 10'000},
    {"SR2705", "白糖2705", 1, 10, 5'862'000, 1000},
    {"ru2705", "橡胶2705", 3, 10, 14'355'000, 5000},
};
constexpr int kLevelVolume = 12;
constexpr Money kMarginPercent = 10;
// The day's band around the previous close, which the order page works out the same way.
constexpr Money kLimitPercent = 10;
constexpr int64_t kMaxOrderLots = 1000;
constexpr int kPriceDecimals = 2;

const Contract* FindContract(const QString& code)
{
    const auto found =
        std::ranges::find_if(kContracts, [&](const Contract& contract) { return code == contract.code; });
    return found == std::end(kContracts) ? nullptr : &*found;
}

QString PriceText(Money price)
{
    return MoneyText(price, kPriceDecimals);
}

// On the fen, as the order page shows them.
Money LimitPrice(const Contract& contract, Money percent)
{
    constexpr Money kFen = kYuan / 100;
    return (contract.price * percent / 100 + kFen / 2) / kFen * kFen;
}

CWtCommon Contracts(const Call&)
{
    CWtCommon answer;
    for (const Contract& contract : kContracts) {
        answer.AddLine(WtLine()
                           .SetItemValue(F::Code, contract.code)
                           .SetItemValue(F::Name, contract.name)
                           .SetItemValue(F::Market, contract.exchange)
                           .SetItemValue(F::FuturesUnit, contract.unit)
                           .SetItemValue(F::PreviousClose, PriceText(contract.price)));
    }
    return answer;
}

FuturesPosition* FindPosition(Customer& customer, const QString& code, int direction)
{
    const auto found = std::ranges::find_if(customer.futuresPositions, [&](const FuturesPosition& position) {
        return position.contract == code && position.direction == direction;
    });
    return found == customer.futuresPositions.end() ? nullptr : &*found;
}

CWtCommon FuturesPositions(const Call& call)
{
    CWtCommon answer;
    for (const FuturesPosition& position : call.customer.futuresPositions) {
        if (position.lots == 0)
            continue;
        answer.AddLine(WtLine()
                           .SetItemValue(F::Code, position.contract)
                           .SetItemValue(F::Name, FindContract(position.contract)->name)
                           .SetItemValue(F::Operation, position.direction)
                           .SetItemValue(F::OperationText, position.direction == 0 ? "多头" : "空头")
                           .SetItemValue(F::HeldQuantity, position.lots)
                           .SetItemValue(F::UnsettledQuantity, position.todayLots)
                           .SetItemValue(F::CostPrice, PriceText(position.openPrice)));
    }
    return answer;
}

// A close takes from the opposite position: today's lots only, or the older lots first and then today's.
void Close(FuturesPosition& position, FuturesOffset offset, int64_t lots)
{
    const int64_t older = position.lots - position.todayLots;
    position.todayLots -= offset == FuturesOffset::CloseToday ? lots : std::max<int64_t>(0, lots - older);
    position.lots -= lots;
}

Money MarginOf(const Contract& contract, Money price, int64_t lots)
{
    return Times(Times(Times(price, lots), contract.unit), kMarginPercent) / 100;
}

// An order fills at once, at its own price, when its limit reaches the contract's last price.
bool Crosses(const Contract& contract, const Order& order)
{
    const Money last = contract.price + contract.tick;
    return order.side == OrderSide::Buy ? order.price >= last : order.price <= last;
}

// An open takes its margin; a close frees the margin of its lots and settles their gain or loss.
void Fill(Order& order, const Contract& contract, FuturesPosition& position, Cash& cash, Timestamp when)
{
    const Money price = order.price;
    if (order.offset == FuturesOffset::Open) {
        const Money margin = MarginOf(contract, price, order.quantity);
        position.openPrice = Plus(Times(position.openPrice, position.lots), Times(price, order.quantity)) /
                             (position.lots + order.quantity);
        position.lots += order.quantity;
        position.todayLots += order.quantity;
        order.moved = -margin;
    } else {
        Close(position, order.offset, order.quantity);
        const Money gain = order.side == OrderSide::Sell ? price - position.openPrice : position.openPrice - price;
        const Money margin = Times(Times(position.openPrice, order.quantity), kMarginPercent) / 100;
        order.moved = Times(Plus(margin, Times(gain, order.quantity)), contract.unit);
    }
    cash.balance += *order.moved;
    order.state = OrderState::Filled;
    order.filled = when;
    order.fillPrice = price;
    order.filledQuantity = order.quantity;
    order.amount = Times(Times(price, order.quantity), contract.unit);
}

QString StatementLine(const Order& order)
{
    constexpr const char* kOffsets[] = {"开仓", "平仓", "平今"};
    return Format("%-10d%-8s%-6s%-6s%8d%14s%8d", order.filled.date, order.code,
                  order.side == OrderSide::Buy ? "买" : "卖", kOffsets[int(order.offset)], int(order.quantity),
                  PriceText(order.fillPrice), order.contract);
}

} // namespace

bool IsFuturesRequest(const Call& call)
{
    return !call.in.Has(F::AccountType) && FindContract(call.Text(F::Code));
}

CWtCommon FuturesQuote(const Call& call)
{
    const Contract& contract = *FindContract(call.Text(F::Code));
    WtLine line;
    line.SetItemValue(F::Code, contract.code)
        .SetItemValue(F::Name, contract.name)
        .SetItemValue(F::PreviousClose, PriceText(contract.price))
        .SetItemValue(F::LastPrice, PriceText(contract.price + contract.tick))
        .SetItemValue(F::HasLimits, 0);
    for (int level = 0; level < kQuoteLevels; ++level) {
        line.SetItemValue(QuoteLevel(F::BidPrice, level), PriceText(contract.price - level * contract.tick))
            .SetItemValue(QuoteLevel(F::BidVolume, level), kLevelVolume + level)
            .SetItemValue(QuoteLevel(F::AskPrice, level), PriceText(contract.price + (level + 1) * contract.tick))
            .SetItemValue(QuoteLevel(F::AskVolume, level), kLevelVolume + 2 * level);
    }
    return Reply(line);
}

CWtCommon FuturesHolding(const Call& call)
{
    const Contract& contract = *FindContract(call.Text(F::Code));
    return Reply(WtLine()
                     .SetItemValue(F::Name, contract.name)
                     .SetItemValue(F::Market, contract.exchange)
                     .SetItemValue(F::FuturesUnit, contract.unit)
                     .SetItemValue(F::Available, MoneyText(call.fundAccount.cash[kRenminbi].Available())));
}

// An order that does not reach the quote at once stays open, holding its margin or the lots that it closes back, until
// it is cancelled or the day ends.
CWtCommon PlaceFuturesOrder(const Call& call)
{
    Customer& customer = call.customer;
    const Holder* holder = customer.FindHolder(call.Text(F::HolderCode));
    if (!customer.futures || !holder || holder->board != Board::Futures ||
        call.in.Int(F::AccountType) != int(Board::Futures))
        return Refuse("没有这个交易编码");
    const Contract* contract = FindContract(call.Text(F::Code));
    if (!contract)
        return Refuse("没有这个合约");
    const int direction = call.in.Int(F::Operation);
    const auto offset = FuturesOffset(call.in.Int(F::OpenClose));
    const int64_t lots = call.in.Int(F::Quantity);
    const Money price = ParseMoney(call.Text(F::Price));
    if ((direction != 0 && direction != 1) || int(offset) < 0 || int(offset) > 2)
        return Refuse("委托方向无效");
    if (lots <= 0 || price <= 0)
        return Refuse("委托价格或数量无效");
    const Money limitDown = LimitPrice(*contract, 100 - kLimitPercent),
                limitUp = LimitPrice(*contract, 100 + kLimitPercent);
    if (const auto refusal = CheckPriceLimits(price, limitDown, limitUp, kPriceDecimals))
        return Refuse(refusal->reason);
    if (const auto refusal = CheckQuantity(lots, kMaxOrderLots, "手"))
        return Refuse(refusal->reason);

    Order order{call.lastContract + 1,
                Holder{holder->code, Board::Futures, call.fundAccount.number},
                contract->code,
                contract->name,
                direction == 0 ? OrderSide::Buy : OrderSide::Sell,
                price,
                lots,
                call.exchanges.Now()};
    order.offset = offset;
    order.hedge = call.in.Int(F::Hedge);
    Cash& cash = call.fundAccount.cash[kRenminbi];
    // A buy closes the short position, a sell the long one.
    const int positionDirection = offset == FuturesOffset::Open ? direction : 1 - direction;
    FuturesPosition* position = FindPosition(customer, contract->code, positionDirection);
    if (offset == FuturesOffset::Open) {
        if (const Money margin = MarginOf(*contract, price, lots); margin > cash.Available())
            return Refuse(Format("可用资金不足,需要%s,可用%s", MoneyText(margin), MoneyText(cash.Available())));
        if (!position)
            position = &customer.futuresPositions.emplace_back(FuturesPosition{contract->code, direction});
    } else if (!position || lots > ClosableLots(*position, offset)) {
        return Refuse(offset == FuturesOffset::CloseToday ? "可平今仓数量不足" : "可平仓数量不足");
    }

    if (Crosses(*contract, order)) {
        Fill(order, *contract, *position, cash, order.placed);
    } else if (offset == FuturesOffset::Open) {
        order.frozenCash = MarginOf(*contract, price, lots);
        cash.frozen += order.frozenCash;
    } else {
        position->frozen += lots;
        position->frozenToday += offset == FuturesOffset::CloseToday ? lots : 0;
    }
    customer.orders.push_back(order);
    return Reply(WtLine().SetItemValue(F::ContractNumber, ++call.lastContract));
}

CWtCommon FuturesStatement(const Call& call)
{
    // A day is yyyymmdd, a month yyyymm.
    const bool monthly = call.in.Int(F::AgreementType) == kMonthlyStatement;
    const int asked = call.in.Int(F::StartDate);
    QStringList lines{
        monthly ? "模拟期货 月结算单" : "模拟期货 日结算单",
        Format("客户:%s  资金帐号:%s  结算期:%d", call.customer.name, call.fundAccount.number, asked),
        Format("%-10s%-8s%-6s%-6s%8s%14s%8s", "日期", "合约", "买卖", "开平", "手数", "成交价", "委托号")};
    int count = 0;
    for (const Order& order : call.customer.orders) {
        const bool inPeriod = (monthly ? order.filled.date / 100 : order.filled.date) == asked;
        if (order.IsFutures() && order.state == OrderState::Filled && inPeriod) {
            lines << StatementLine(order);
            ++count;
        }
    }
    lines << Format("共%d笔  可用资金:%s", count, MoneyText(call.fundAccount.cash[kRenminbi].Available()));
    CWtCommon answer;
    for (const QString& line : lines)
        answer.AddLine(WtLine().SetItemValue(F::Text, line));
    return answer;
}

bool IsFuturesStatement(const Call& call)
{
    return call.in.Int(F::Mode) == kFuturesStatementMode;
}

Services FuturesServices()
{
    return {{StructId::FuturesContracts, Contracts, Service::Paged},
            {StructId::FuturesPositions, FuturesPositions, Service::Paged}};
}

} // namespace practice::centre
