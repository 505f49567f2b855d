#include "trading/special/parked_orders.h"

#include "platform/format.h"
#include "trading/pages/account_combos.h"
#include "trading/session/rules/account_type.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/order_texts.h"
#include "trading/session/trade_session.h"
#include "trading/special/futures_order.h"

namespace {

constexpr int kCodeLength = 6;
constexpr double kHighestPrice = 9999.99;

bool IsWarrantCode(const QString& code)
{
    return code.size() == kCodeLength && QStringList{"58", "03", "08"}.contains(code.left(2));
}

} // namespace

QString ParkedUnitText(ParkedUnit unit)
{
    switch (unit) {
    case ParkedUnit::Lots: return "手";
    case ParkedUnit::Sheets: return "张";
    case ParkedUnit::Shares: break;
    }
    return "股";
}

QString ParkedStateText(ParkedState state)
{
    switch (state) {
    case ParkedState::Sent: return "已发送";
    case ParkedState::Unknown: return "状态未知";
    case ParkedState::Unsent: break;
    }
    return "未发送";
}

QStringList ParkedOrderCells(const parked_order& order)
{
    const QString code = order.code.Text();
    return {QString::number(order.date),
            order.Sells() ? "卖出" : "买入",
            code,
            PriceText(order.price, GetTradePriceDecimals(code)),
            QString::number(order.quantity),
            ParkedUnitText(order.Unit()),
            order.holderCode.Text(),
            AccountTypeName(AccountType(order.accountType)),
            ParkedStateText(order.State())};
}

stock_order ParkedStockOrder(const parked_order& order)
{
    const QString code = order.code.Text();
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    const auto own = std::ranges::find(entries, order.holderCode.Text(), &holder_entry::code);
    const shareholder stored = own != entries.end() ? shareholder(*own)
                               : entries.empty() ? shareholder(AccountType(order.accountType), order.holderCode.Text())
                                                 : shareholder(entries.front());
    const shareholder holder = SelectHolderForCode(stored, code).value_or(stored);
    // A code that does not tell its market trades where its shareholder does.
    const bool shanghaiHolder = holder.type == AccountType::ShanghaiA || holder.type == AccountType::ShanghaiB;
    const int codeClass = GetCodeClass(code);
    const int market = codeClass == kShanghai || codeClass == kShenzhen ? codeClass
                       : shanghaiHolder                                 ? kShanghai
                                                                        : kShenzhen;
    stock_order made{.side = order.Sells() ? OrderSide::Sell : OrderSide::Buy,
                     .security = DescribeSecurity(code, market),
                     .holder = holder,
                     .price = order.price,
                     .quantity = order.quantity};
    // The record says in which unit its quantity was typed.
    made.security.unit = OrderUnit(int(order.Unit()));
    return made;
}

QString ParkedConfirmationText(const parked_order& order)
{
    const QString code = order.code.Text();
    const bool threeDecimals = GetTradePriceDecimals(code) == 3;
    // The shareholder that the order goes out with, which is the stored one unless the account no longer has it.
    return Format(threeDecimals ? "你确定要以股东 %s %s'%s'吗?\r\n价格:%.3f\r\n数量:%ld%s"
                                : "你确定要以股东 %s %s'%s'吗?\r\n价格:%.2f\r\n数量:%ld%s",
                  ParkedStockOrder(order).holder.code, order.Sells() ? "卖出" : "买入", code, double(order.price),
                  order.quantity, ParkedUnitText(order.Unit()));
}

namespace {

constexpr char kShownAsFileHolds[] = "\r\n\r\n列表已按文件刷新.";

} // namespace

QString ParkedBatchReport(const parked_batch& batch, ParkedKind kind)
{
    const char* system = kind == ParkedKind::Futures ? "期货" : "证券";
    QString text = Format("预埋单交易完成,总共交易次数%d,成功%d次,", batch.attempts, batch.successes);
    if (batch.successes + batch.unknown < batch.attempts)
        text += Format("\r\n%s系统返回的可能原因:%s", system, batch.reason);
    if (batch.unknown > 0)
        text += Format("\r\n其中%d笔委托没有收到应答,可能已经委托成功,请查询当日委托!", batch.unknown);
    if (batch.unsent > 0)
        text += Format("\r\n另有%d笔委托没有发送,请查询当日委托!", batch.unsent);
    if (batch.changedElsewhere > 0)
        text +=
            Format("\r\n另有%d笔预埋单在另一个窗口已有变动(发送、修改或删除),这次没有发送.", batch.changedElsewhere);
    if (batch.unmarked > 0)
        text +=
            Format("\r\n另有%d笔预埋单没有发送:发送状态不能记入预埋单文件(%s).", batch.unmarked, batch.unmarkedReason);
    return text + "\r\n\r\n是否需要刷新?(点\"确定\"刷新,点\"取消\"不刷新)";
}

QString ParkedElsewhereText(std::optional<ParkedState> stored, const QString& notDone)
{
    const QString what = stored == ParkedState::Sent ? "这笔预埋单已经在另一个窗口发送,"
                         : stored == ParkedState::Unknown ? "这笔预埋单已经在另一个窗口发出,还没有收到应答(状态未知),"
                                                          : "这笔预埋单在另一个窗口已有变动(发送、修改或删除),";
    return what + notDone + kShownAsFileHolds;
}

QString ParkedElsewhereText(int count)
{
    return Format("所选的预埋单中有%d笔在另一个窗口已有变动(发送、修改或删除),这次没有发送!", count) +
           kShownAsFileHolds;
}

ParkedState FateOf(const trade_answer& answer)
{
    const std::optional<CWtCommon> record =
        answer.data.isEmpty() ? std::nullopt : answer.Record(AnswerOf(StructId::Order));
    if (!record)
        return ParkedState::Unknown;
    return record->Succeeded() ? ParkedState::Sent : ParkedState::Unsent;
}

QString ParkedUnknownQuestion(int count)
{
    if (count == 1)
        return "这笔预埋单已经发出,但没有收到应答,可能已经委托成功.\r\n"
               "请先查询当日委托,确认没有这笔委托后再发送.\r\n\r\n你确定要再次发送吗?";
    return Format("所选的预埋单中有%d笔已经发出,但没有收到应答,可能已经委托成功.\r\n"
                  "请先查询当日委托,确认其中没有这些委托后再发送.\r\n\r\n你确定要再次发送吗?",
                  count);
}

QStringList FuturesParkedOrderCells(const futures_parked_order& order)
{
    const QString contract = order.contract.Text();
    return {QString::number(order.date),
            contract,
            GetDirectionText(order.direction),
            GetOffsetFlagText(order.openClose),
            FuturesPriceText(order.price), // what the list and the panel show is what goes out
            QString::number(order.lots),
            order.tradingCode.Text(),
            order.seat.Text(),
            order.exchange.Text(),
            order.deliveryMonth.Text(),
            order.hedge ? "保值" : "投机",
            ParkedStateText(order.State()),
            QString::number(order.sequence)};
}

futures_order ParkedFuturesOrder(const futures_parked_order& order, const QString& price, int lots)
{
    return {.direction = order.direction == 1 ? OrderOperation::Sell : OrderOperation::Buy,
            .openClose = order.openClose,
            .contract = order.contract.Text(),
            .holder = shareholder(AccountType(order.exchange.Text().toInt()), order.tradingCode.Text()),
            .seat = order.seat.Text(),
            .price = price.isEmpty() ? FuturesPriceText(order.price) : price,
            .quantity = lots > 0 ? lots : int(order.lots),
            .unit = 0,
            .hedge = order.hedge ? 1 : 0};
}

QString ParkedFuturesConfirmationText(const futures_order& order)
{
    return Format("买卖方向: %s\r\n开 平 仓: %s\r\n合约代码: %s\r\n委托价格: %s\r\n委托数量: %d \r\n",
                  GetDirectionText(order.direction == OrderOperation::Sell ? 1 : 0), GetOffsetFlagText(order.openClose),
                  order.contract, order.price, order.quantity) +
           FuturesTermsText(order.holder.code, order.hedge);
}

namespace {

std::optional<parked_problem> CheckPriceAndQuantity(const parked_input& input)
{
    if (input.price.isEmpty())
        return parked_problem{ParkedField::Price, "请输入交易价格!"};
    if (const double price = input.price.toDouble(); !input.priceFits || price <= 0 || price > kHighestPrice)
        return parked_problem{ParkedField::Price, "请输入有效的交易价格!"};
    // A quantity of none is one not typed yet.
    if (input.quantityFits && input.quantity.toLongLong() <= 0)
        return parked_problem{ParkedField::Quantity, "请输入交易数量!"};
    if (!input.quantityFits)
        return parked_problem{ParkedField::Quantity, "输入的交易数量无效!"};
    return std::nullopt;
}

} // namespace

std::optional<parked_problem> CheckParkedInput(const parked_input& input)
{
    if (input.code.size() != kCodeLength || !input.codeFits || input.code == "000000")
        return parked_problem{ParkedField::Code, "请输入六位股票代码和正确的代码!"};
    return CheckPriceAndQuantity(input);
}

std::optional<parked_problem> CheckFuturesParkedInput(const parked_input& input)
{
    if (input.code.size() != kCodeLength || !input.codeFits)
        return parked_problem{ParkedField::Code, "请输入六位合约代码!"};
    return CheckPriceAndQuantity(input);
}

futures_parked_order MakeFuturesParkedOrder(const futures_parked_input& input, int date)
{
    constexpr int kMonthLength = 4;
    futures_parked_order order;
    order.date = date;
    order.contract = input.contract;
    order.direction = uint8_t(input.direction == 1);
    order.openClose = uint8_t(std::clamp(input.openClose, 0, 2));
    order.price = float(input.price);
    order.lots = input.lots;
    order.tradingCode = input.tradingCode;
    order.seat = input.seat;
    order.exchange = QString::number(input.exchange);
    order.deliveryMonth = input.contract.right(kMonthLength);
    order.hedge = uint8_t(input.hedge);
    order.sent = 0;
    return order;
}

QString ParkedLimitWarning(const QString& code, double price, const parked_limits& limits)
{
    if (limits.up.isEmpty() || limits.down.isEmpty() || (!limits.fromCentre && IsWarrantCode(code)))
        return {};
    if (Thousandths(price) > Thousandths(limits.up.toDouble()))
        return "交易价格高于涨停价,";
    if (Thousandths(price) < Thousandths(limits.down.toDouble()))
        return "交易价格低于跌停价,";
    return {};
}
