// The lists: funds, positions, orders, trades, allotments and transfers. Each answer is the whole list.
#include "platform/clock.h"
#include "practice/centre/business/call.h"

namespace practice::centre {

namespace {

using F = FieldId;

constexpr int kOrdinaryHolding = 0;

// As the pages colour and total their rows: 0 is a buy, 1 a sell, 6 a loan; a listed fund's subscription and
// redemption keep their own operations, and are no buy or sell of shares.
int OperationOf(OrderSide side)
{
    constexpr int kOperations[] = {0, 1, 6, 0, 79, 80};
    return kOperations[int(side)];
}

QString StateText(OrderState state)
{
    constexpr const char* kTexts[] = {"已报", "已成", "已撤"};
    return kTexts[int(state)];
}

QString PriceText(Money price)
{
    return MoneyText(price, 3);
}

// A contract's prices have two decimals, as its quote gives them.
QString PriceText(const Order& order, Money price)
{
    constexpr int kFuturesDecimals = 2;
    return order.IsFutures() ? MoneyText(price, kFuturesDecimals) : PriceText(price);
}

QString BusinessText(const Order& order)
{
    return order.business ? QString(order.business) : SideText(order.side);
}

// A futures order names how it stands to the position and what it is for; any other leaves both empty.
WtLine DealLine(const Order& order)
{
    const bool filled = order.state == OrderState::Filled;
    const auto futures = [&](int value) { return order.IsFutures() ? QString::number(value) : QString(); };
    return HolderLine(order.holder)
        .SetItemValue(F::Code, order.code)
        .SetItemValue(F::Name, order.name)
        .SetItemValue(F::Operation, OperationOf(order.side))
        .SetItemValue(F::OperationText, BusinessText(order))
        .SetItemValue(F::OpenClose, futures(int(order.offset)))
        .SetItemValue(F::Hedge, futures(order.hedge))
        .SetItemValue(F::ContractNumber, order.contract)
        .SetItemValue(F::TradedPrice, PriceText(order, order.fillPrice))
        .SetItemValue(F::TradedQuantity, filled ? order.filledQuantity : 0);
}

WtLine OrderLine(const Order& order)
{
    return DealLine(order)
        .SetItemValue(F::OrderDate, order.placed.date)
        .SetItemValue(F::OrderTime, TimeText(order.placed.second))
        .SetItemValue(F::Price, PriceText(order, order.price))
        .SetItemValue(F::Quantity, order.quantity)
        .SetItemValue(F::CancelledQuantity, order.state == OrderState::Cancelled ? order.quantity : 0)
        .SetItemValue(F::StatusText, StateText(order.state))
        .SetItemValue(F::Cancellable, order.state == OrderState::Open);
}

WtLine TradeLine(const Order& order)
{
    return DealLine(order)
        .SetItemValue(F::TradeDate, order.filled.date)
        .SetItemValue(F::TradeTime, TimeText(order.filled.second))
        .SetItemValue(F::TradedAmount, MoneyText(order.amount));
}

WtLine MoneyLine(const Order& order)
{
    return TradeLine(order)
        .SetItemValue(F::BusinessName, (order.IsFutures() ? "期货"
                                        : order.business  ? ""
                                                          : "证券") +
                                           BusinessText(order))
        .SetItemValue(F::MovedAmount, MoneyText(order.NetAmount()))
        .SetItemValue(F::Commission, MoneyText(order.commission))
        .SetItemValue(F::StampDuty, MoneyText(order.stampDuty))
        .SetItemValue(F::Currency, CurrencyOf(order.holder.board));
}

// A holding is closed when it is emptied, but a list is not the place to find that out.
Money CostPrice(const Position& position)
{
    return position.quantity > 0 ? position.cost / position.quantity : 0;
}

enum class Days { Today, Asked };

bool Any(const Order&)
{
    return true;
}

// A business that moved no money, such as a conversion or a designation, is no money movement.
bool MovedMoney(const Order& order)
{
    return order.NetAmount() != 0;
}

template <WtLine (*MakeLine)(const Order&), Days days, bool (*Listed)(const Order&), OrderState... states>
CWtCommon ListOrders(const Call& call)
{
    CWtCommon answer;
    for (const Order& order : call.customer.orders) {
        const bool inTime = days == Days::Today ? order.placed.date == Clock::Today() : call.Covers(order.placed.date);
        const bool inState = sizeof...(states) == 0 || ((order.state == states) || ...);
        if (inTime && inState && Listed(order))
            answer.AddLine(MakeLine(order));
    }
    return answer;
}

CWtCommon Funds(const Call& call)
{
    CWtCommon answer;
    for (Currency currency : {kRenminbi, kUsDollar, kHongKongDollar}) {
        if (!call.Covers(currency))
            continue;
        const Cash& cash = call.fundAccount.cash[currency];
        Money assets = cash.balance;
        for (const Position& position : call.customer.positions) {
            if (position.holder.fundAccount == call.fundAccount.number && CurrencyOf(position.holder.board) == currency)
                assets = Plus(assets, call.TheBooks().MarketValue(position));
        }
        answer.AddLine(WtLine()
                           .SetItemValue(F::Currency, currency)
                           .SetItemValue(F::Balance, MoneyText(cash.balance))
                           .SetItemValue(F::Available, MoneyText(cash.Available()))
                           .SetItemValue(F::FrozenAmount, MoneyText(cash.frozen))
                           .SetItemValue(F::InTransit, MoneyText(0))
                           .SetItemValue(F::TotalAssets, MoneyText(assets)));
    }
    return answer;
}

// Of all the customer's shareholders, whichever one the request names.
CWtCommon Positions(const Call& call)
{
    CWtCommon answer;
    for (const Position& position : call.customer.positions) {
        const Listing listing = call.exchanges.Find(position.holder.board, position.code).value_or(Listing());
        const Money value = call.TheBooks().MarketValue(position);
        answer.AddLine(HolderLine(position.holder)
                           .SetItemValue(F::Code, position.code)
                           .SetItemValue(F::Name, listing.name)
                           .SetItemValue(F::HeldQuantity, position.quantity)
                           .SetItemValue(F::AvailableQuantity, position.Available())
                           .SetItemValue(F::CostPrice, PriceText(CostPrice(position)))
                           .SetItemValue(F::CurrentPrice, listing.PriceText(listing.Price()))
                           .SetItemValue(F::MarketValue, MoneyText(value))
                           .SetItemValue(F::Profit, MoneyText(value - position.cost))
                           .SetItemValue(F::FrozenQuantity, position.frozen)
                           .SetItemValue(F::UnsettledQuantity, position.unsettled)
                           .SetItemValue(F::HoldingKind, kOrdinaryHolding));
    }
    return answer;
}

CWtCommon Allotments(const Call& call)
{
    CWtCommon answer;
    const QString code = call.Text(F::Code);
    for (const Allotment& allotment : call.customer.allotments) {
        if (call.Covers(allotment.date) && (code.isEmpty() || code == allotment.code)) {
            answer.AddLine(HolderLine(allotment.holder)
                               .SetItemValue(F::Code, allotment.code)
                               .SetItemValue(F::Name, allotment.name)
                               .SetItemValue(F::AllottedQuantity, allotment.quantity)
                               .SetItemValue(F::Price, PriceText(allotment.price))
                               .SetItemValue(F::TradeDate, allotment.date));
        }
    }
    return answer;
}

CWtCommon BankTransfers(const Call& call)
{
    CWtCommon answer;
    const QString bank = call.Text(F::BankCode);
    for (const BankTransfer& transfer : call.customer.transfers) {
        if (call.Covers(transfer.made.date) && call.Covers(transfer.currency) &&
            (bank.isEmpty() || bank == transfer.bank.code)) {
            answer.AddLine(WtLine()
                               .SetItemValue(F::TradeDate, transfer.made.date)
                               .SetItemValue(F::TradeTime, TimeText(transfer.made.second))
                               .SetItemValue(F::BankCode, transfer.bank.code)
                               .SetItemValue(F::BankName, transfer.bank.name)
                               .SetItemValue(F::BusinessName, transfer.amount < 0 ? "证券转银行" : "银行转证券")
                               .SetItemValue(F::TransferAmount, MoneyText(std::abs(transfer.amount)))
                               .SetItemValue(F::Currency, transfer.currency)
                               .SetItemValue(F::StatusText, "成功"));
        }
    }
    return answer;
}

} // namespace

Services QueryServices()
{
    using enum OrderState;
    return {
        {StructId::Funds, Funds, Service::Paged},
        {StructId::Positions, Positions, Service::Paged},
        {StructId::CancellableOrders, ListOrders<OrderLine, Days::Today, Any, Open>, Service::Paged},
        {StructId::TodayOrders, ListOrders<OrderLine, Days::Today, Any>, Service::Paged},
        {StructId::HistoryOrders, ListOrders<OrderLine, Days::Asked, Any>, Service::Paged},
        {StructId::TodayTrades, ListOrders<TradeLine, Days::Today, Any, Filled>, Service::Paged},
        {StructId::HistoryTrades, ListOrders<TradeLine, Days::Asked, Any, Filled>, Service::Paged},
        {StructId::MoneyHistory, ListOrders<MoneyLine, Days::Asked, MovedMoney, Filled>, Service::Paged},
        {StructId::Allotments, Allotments, Service::Paged},
        {StructId::BankTransfers, BankTransfers, Service::Paged},
    };
}

} // namespace practice::centre
