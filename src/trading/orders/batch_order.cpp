#include "trading/orders/batch_order.h"

#include "platform/format.h"
#include "trading/orders/positions.h"
#include "trading/session/environment.h"
#include "trading/session/trade_session.h"

#include <algorithm>

namespace {

constexpr int kCodeLength = 6;

QString Verb(OrderSide side, bool lending)
{
    return side == OrderSide::Buy ? "买入" : lending ? "融券" : "卖出";
}

// The stored positions of the code with something available, as the security counts it.
struct held_line {
    QString holderCode;
    int available = 0;
    QString fundAccount;
    QString seat;
};

std::vector<held_line> HeldLines(const order_security& security, bool expandCodes)
{
    std::vector<held_line> lines;
    for (const CStoredAnswers::Row& row : CurrentSession().positions.Rows()) {
        const order_input holding = HoldingOf(row.line);
        const QString code = expandCodes ? holding.code : row.line.GetItemValueFromID(FieldId::Code);
        const int64_t available = security.InOwnUnit(row.line.Int(FieldId::AvailableQuantity));
        if (code.size() == kCodeLength && code == security.code && available > 0)
            lines.push_back(
                {holding.holderCode, int(std::min<int64_t>(available, INT_MAX)), holding.fundAccount, holding.seat});
    }
    return lines;
}

} // namespace

std::vector<int> HoldersOfType(const std::vector<holder_entry>& entries, AccountType type)
{
    std::vector<int> indexes;
    for (int index = 0; index < HolderListSize(entries); ++index)
        if (entries[index].type == type)
            indexes.push_back(index);
    return indexes;
}

int HolderListSize(const std::vector<holder_entry>& entries)
{
    const auto end = std::ranges::find_if(entries, [](const holder_entry& entry) { return entry.code.isEmpty(); });
    return int(end - entries.begin());
}

std::vector<int> AllocateByLots(int total, int lot, const std::vector<std::optional<int>>& caps)
{
    const int rows = int(caps.size());
    std::vector<int> shares(caps.size(), 0);
    if (rows == 0 || lot <= 0 || total <= 0)
        return shares;
    int per = total / rows;
    if (per == 0)
        per = total < lot ? total : lot;
    if (per % lot != 0 && rows > 1)
        per = per < lot ? lot : per / lot * lot;
    int64_t rest = int64_t(total) - int64_t(per) * rows;
    int left = total;
    for (int row = 0; row < rows; ++row) {
        int share = left;
        // Only what is left goes to the last row: the lots over the even share went to the rows before it.
        if (row < rows - 1) {
            share = std::min(per, left);
            if (rest > 0) {
                const int extra = int(std::min<int64_t>(lot, rest));
                rest -= extra;
                share = std::min(share + extra, left);
            }
        }
        if (caps[row])
            share = std::clamp(share, 0, *caps[row]);
        shares[row] = share;
        left -= share;
    }
    return shares;
}

std::vector<batch_item> EvenBatch(const std::vector<holder_entry>& entries, AccountType type, int start, int count,
                                  int quantity)
{
    std::vector<batch_item> items;
    const std::vector<int> holders = HoldersOfType(entries, type);
    for (int i = std::max(start, 1) - 1; i < int(holders.size()) && int(items.size()) < count; ++i)
        items.push_back({.holder = entries[holders[i]], .quantity = quantity});
    return items;
}

std::vector<batch_item> ChosenBatch(const std::vector<holder_entry>& entries, const batch_selection& selection)
{
    std::vector<batch_item> items;
    for (const batch_share& share : selection)
        if (share.holderIndex >= 0 && share.holderIndex < HolderListSize(entries) && share.quantity > 0)
            items.push_back({.holder = entries[share.holderIndex], .quantity = share.quantity});
    return items;
}

std::vector<batch_item> TotalSaleBatch(const order_security& security, AccountType type, int total, bool expandCodes)
{
    std::vector<batch_item> items;
    int left = total;
    for (const held_line& line : HeldLines(security, expandCodes)) {
        if (left <= 0 || int(items.size()) == kMaxBatchOrders)
            break;
        const int quantity = std::min(line.available, left);
        items.push_back({{type, line.holderCode}, quantity, line.fundAccount, line.seat});
        left -= quantity;
    }
    return items;
}

std::vector<batch_item> TotalLendingBatch(const std::vector<holder_entry>& entries, const order_security& security,
                                          int total)
{
    std::vector<batch_item> items;
    const int perHolder = int(security.InOwnUnit(kLendingPerHolder));
    int left = total;
    for (const int index : HoldersOfType(entries, security.holderType)) {
        if (left <= 0)
            break;
        const int quantity = std::min(left, perHolder);
        items.push_back({.holder = entries[index], .quantity = quantity});
        left -= quantity;
    }
    return items;
}

void TakeAccountFields(std::vector<batch_item>& items, const QString& code)
{
    if (g_edition != Edition::Wemb)
        return;
    const order_security security{.code = code};
    const std::vector<held_line> lines = HeldLines(security, true);
    int lastLine = 0;
    QString lastHolder;
    for (batch_item& item : items) {
        std::vector<const held_line*> own;
        for (const held_line& line : lines)
            if (line.holderCode == item.holder.code)
                own.push_back(&line);
        // The same shareholder twice in a row takes its next position.
        const size_t taken = !own.empty() && lastLine == 1 && lastHolder == item.holder.code ? 1 : 0;
        if (taken < own.size()) {
            lastLine = int(taken) + 1;
            lastHolder = item.holder.code;
            item.fundAccount = own[taken]->fundAccount;
            item.seat = own[taken]->seat;
        } else {
            // Never the previous order's: they belong to another shareholder.
            item.fundAccount.clear();
            item.seat.clear();
        }
    }
}

int BatchTotal(const std::vector<batch_item>& items)
{
    int64_t total = 0;
    for (const batch_item& item : items)
        total += item.quantity;
    return int(std::min<int64_t>(total, INT_MAX));
}

stock_order BatchItemOrder(const stock_order& batch, const batch_item& item)
{
    stock_order order = batch;
    order.holder = item.holder;
    order.quantity = item.quantity;
    order.fundAccount = item.fundAccount;
    order.seat = item.seat;
    return order;
}

QString LimitWarning(OrderSide side, double price, const order_bounds& bounds)
{
    if (bounds.limitUp <= 0 || bounds.limitDown <= 0)
        return {};
    const QString verb = Verb(side, false);
    if (Thousandths(price) > Thousandths(bounds.limitUp))
        return verb + "价格高于涨停价,";
    if (Thousandths(price) < Thousandths(bounds.limitDown))
        return verb + "价格低于跌停价,";
    return {};
}

QString BatchConfirmationText(const batch_terms& terms)
{
    const stock_order& order = terms.order;
    const bool buys = terms.side == OrderSide::Buy;
    const QString unit = order.security.UnitText();
    const QString verb = Verb(terms.side, terms.lending);
    QString kind;
    QString total;
    switch (terms.mode) {
    case BatchMode::Even: kind = buys ? "均量买入" : "均量卖出"; break;
    case BatchMode::Total: kind = "总量方式卖出"; break;
    case BatchMode::Chosen: kind = buys ? "批量买入" : "批量卖出"; break;
    }
    QStringList lines{"操作类别: " + kind, "股票代码: " + order.security.code + "  " + order.name};
    if (terms.mode == BatchMode::Even)
        lines << Format("起始序号: %d", terms.start) << Format("帐号个数: %d", terms.count);
    lines << "委托价格: " + PriceText(order.price, order.security.decimals);
    if (terms.mode == BatchMode::Even)
        lines << Format("委托数量: %d", order.quantity) + unit;
    else
        lines << (buys ? "委托总量: " : "卖出总量: ") +
                     QString::number(terms.mode == BatchMode::Chosen ? terms.placed : order.quantity) + unit;
    QString text = lines.join("\r\n") + "\r\n\r\n" + terms.warnings;
    // Whatever the shareholders cannot take stays unsent, and the user sees so before confirming.
    if (terms.mode != BatchMode::Even && terms.placed < order.quantity)
        text += (buys ? "\r\n" : "\r\n\r\n") +
                Format("预计%s%d%s,实际上对选择的股东分配了%d%s!", verb, order.quantity, unit, terms.placed, unit);
    return text;
}

trade_message BatchReport(OrderSide side, BatchMode mode, int orders, const batch_result& result)
{
    const bool buys = side == OrderSide::Buy;
    const QString subject = mode == BatchMode::Even    ? (buys ? "均量买入" : "均量卖出")
                            : mode == BatchMode::Total ? "总量方式"
                            : buys                     ? "批量股东"
                                                       : "股东批量";
    if (result.succeeded == orders)
        return {.text = subject + Format("交易请求提交成功,成功次数%d", result.succeeded), .caption = "提交成功"};
    QString text = subject + Format("交易请求提交有%d次成功", result.succeeded) + (buys ? "." : "") +
                   "\r\n\r\n证券系统返回的原因:" + result.lastError;
    if (result.unsent > 0)
        text += Format("\r\n\r\n另有%d笔委托没有发送,请查询当日委托!", result.unsent);
    return {.text = text, .icon = PromptIcon::Warning};
}
