// The account statement, as lines of text.
#include "platform/format.h"
#include "practice/centre/business/call.h"

#include <map>

namespace practice::centre {

namespace {

constexpr int kSummaryMode = 1;

using Trades = std::vector<const Order*>;

QStringList EachTrade(const Trades& trades)
{
    constexpr const char* kColumns = "%-10s%-6s%-8s%-10s%10s%10s%16s";
    QStringList lines{Format(kColumns, "日期", "业务", "代码", "名称", "数量", "价格", "发生金额")};
    for (const Order* trade : trades) {
        lines << Format(kColumns, QString::number(trade->filled.date), SideText(trade->side), trade->code, trade->name,
                        QString::number(trade->quantity), MoneyText(trade->fillPrice, 3),
                        MoneyText(trade->NetAmount()));
    }
    return lines;
}

QStringList EachSecurity(const Trades& trades)
{
    struct Sum {
        QString name;
        int64_t quantity = 0;
        Money amount = 0;
    };
    std::map<std::pair<QString, OrderSide>, Sum> sums;
    for (const Order* trade : trades) {
        Sum& sum = sums[{trade->code, trade->side}];
        sum = {trade->name, sum.quantity + trade->quantity, sum.amount + trade->NetAmount()};
    }
    constexpr const char* kColumns = "%-8s%-10s%-6s%12s%18s";
    QStringList lines{Format(kColumns, "代码", "名称", "业务", "数量", "发生金额")};
    for (const auto& [key, sum] : sums)
        lines << Format(kColumns, key.first, sum.name, SideText(key.second), QString::number(sum.quantity),
                        MoneyText(sum.amount));
    return lines;
}

CWtCommon Statement(const Call& call)
{
    if (IsFuturesStatement(call))
        return FuturesStatement(call);
    Trades trades;
    Money total = 0;
    for (const Order& order : call.customer.orders) {
        if (order.state == OrderState::Filled && order.holder.fundAccount == call.fundAccount.number &&
            call.Covers(order.filled.date) && call.Covers(CurrencyOf(order.holder.board))) {
            trades.push_back(&order);
            total += order.NetAmount();
        }
    }
    const bool summary = call.in.Int(FieldId::Mode) == kSummaryMode;
    QStringList lines{summary ? "模拟交易中心 汇总对帐单" : "模拟交易中心 对帐单",
                      Format("客户:%s  资金帐号:%s  日期:%d-%d", call.customer.name, call.fundAccount.number,
                             call.in.Int(FieldId::StartDate), call.in.Int(FieldId::EndDate))};
    lines << (summary ? EachSecurity(trades) : EachTrade(trades));
    lines << Format("共%d笔  发生金额合计:%s", trades.size(), MoneyText(total));

    CWtCommon answer;
    for (const QString& line : lines)
        answer.AddLine(WtLine().SetItemValue(FieldId::Text, line));
    return answer;
}

} // namespace

Services StatementServices()
{
    return {{StructId::Statement, Statement, Service::Paged}};
}

} // namespace practice::centre
