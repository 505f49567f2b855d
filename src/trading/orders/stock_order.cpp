#include "trading/orders/stock_order.h"

#include "platform/format.h"
#include "trading/session/settings/trade_settings.h"

#include <cmath>

namespace {

constexpr int kSheetsPerLot = 10;

QString Verb(OrderSide side)
{
    return side == OrderSide::Buy ? "买入" : side == OrderSide::Sell ? "卖出" : "行权";
}

std::optional<QString> CheckPriceLimit(const stock_order& order, double prevClose)
{
    const int decimals = order.security.decimals;
    if (order.side == OrderSide::Sell) {
        const double floor = prevClose * (1 - g_tradeSettings.sellLowPercent * 0.01);
        if (Thousandths(order.price) < Thousandths(floor))
            return "卖出价格低于您在'交易系统设置'对话框中的'价量限制'所设置的价格下限!\r\n价格下限是 " +
                   PriceText(floor, decimals);
    } else if (const double ceiling = prevClose * (1 + g_tradeSettings.buyUpPercent * 0.01);
               Thousandths(order.price) > Thousandths(ceiling)) {
        return "买入价格高于您在'交易系统设置'对话框中的'价量限制'所设置的价格上限!\r\n价格上限是 " +
               PriceText(ceiling, decimals);
    }
    return std::nullopt;
}

QString Warnings(const stock_order& order, const order_bounds& bounds, OrderWarnings warnings)
{
    const bool sells = order.side == OrderSide::Sell;
    const bool all = warnings == OrderWarnings::All;
    QString text = bounds.holderFits ? "" : "没有选择对应市场的股东,";
    if (all && order.side != OrderSide::Exercise && !order.IsMarketOrder() && bounds.limitUp > 0 &&
        bounds.limitDown > 0) {
        if (Thousandths(order.price) > Thousandths(bounds.limitUp))
            text = sells ? "卖出价格高于涨停价," : "买入价格高于涨停价,";
        else if (Thousandths(order.price) < Thousandths(bounds.limitDown))
            text = sells ? "卖出价格低于跌停价," : "买入价格低于跌停价,";
    }
    if (bounds.maximum && order.quantity > *bounds.maximum)
        text += sells                          ? "卖出数量大于最大可卖,"
                : order.side == OrderSide::Buy ? "买入数量大于最大可买,"
                                               : "行权数量大于最大可行权数量,";
    return !text.isEmpty() && (all || bounds.maximum) ? text + "交易可能不会成功!" : text;
}

} // namespace

int64_t Thousandths(double price)
{
    return std::llround(price * 1000);
}

QString PriceText(double price, int decimals)
{
    return QString::number(price, 'f', decimals);
}

QString order_security::UnitText() const
{
    return unit == OrderUnit::Shares ? "股" : unit == OrderUnit::Lots ? "手" : "张";
}

int64_t order_security::InOwnUnit(int64_t held) const
{
    return unit == OrderUnit::Lots ? held / kSheetsPerLot : held;
}

order_security DescribeSecurity(const QString& code, int market)
{
    order_security security{code, market, GetTradePriceDecimals(code), GetCodeKind(code), GetBondKind(code, market)};
    if (security.holderType == AccountType::None)
        security.holderType = AccountType(market);
    if (security.bond != BondKind::None) {
        const int inLots = market == kShenzhen ? g_serverOptions.shenzhenBondUnit : g_serverOptions.shanghaiBondUnit;
        security.unit = inLots ? OrderUnit::Lots : OrderUnit::Sheets;
    }
    return security;
}

std::vector<order_kind> MarketOrderKinds(AccountType holderType)
{
    constexpr int kShenzhenEntries = 5;
    constexpr int kShanghaiEntries = 2;
    const bool shenzhen = holderType == AccountType::ShenzhenA || holderType == AccountType::ShenzhenB;
    const QString list = !g_serverOptions.marketOrderKinds.isEmpty()
                             ? g_serverOptions.marketOrderKinds
                             : "对方最优价格,1;本方最优价格,2;即时成交剩余撤销,3;五档即成剩撤,4;全额成交或撤销,5;"
                               "五档即成剩撤,4;五挡即成转限价,6";
    std::vector<order_kind> kinds;
    const QStringList entries = list.split(';');
    for (const QString& entry :
         shenzhen ? entries.mid(0, kShenzhenEntries) : entries.mid(kShenzhenEntries, kShanghaiEntries))
        if (const int code = entry.section(',', 1, 1).toInt(); code > 0 && !entry.section(',', 0, 0).isEmpty())
            kinds.push_back({entry.section(',', 0, 0), code});
    return kinds;
}

OrderOperation stock_order::Operation() const
{
    using enum OrderOperation;
    if (business)
        return *business;
    if (side == OrderSide::Exercise)
        return Exercise;
    return side == OrderSide::Buy ? (IsMarketOrder() ? MarketBuy : Buy) : (IsMarketOrder() ? MarketSell : Sell);
}

std::optional<order_refusal> CheckOrder(const stock_order& order, const order_bounds& bounds)
{
    using enum order_refusal::Input;
    if (!order.IsMarketOrder()) {
        const bool overPrecise = PriceText(order.price, order.security.decimals).toDouble() != order.price;
        // Where the centre sets the exercise price, it may well leave it out.
        const bool required = order.side != OrderSide::Exercise || g_serverOptions.warrantPriceEnabled;
        if (overPrecise || (required && order.price <= 0))
            return order_refusal{Price, "输入的交易价格无效!"};
    }
    if (order.quantity <= 0 || (order.security.unit == OrderUnit::Lots && order.quantity > INT_MAX / kSheetsPerLot))
        return order_refusal{Quantity, "输入的交易数量无效!"};
    if (!g_tradeSettings.limitOrders || order.quick)
        return std::nullopt;
    if (const auto text = order.IsMarketOrder() ? std::nullopt : CheckPriceLimit(order, bounds.prevClose))
        return order_refusal{Price, *text};
    if (order.quantity > g_tradeSettings.maxQuantity)
        return order_refusal{Quantity, (order.side == OrderSide::Sell ? "卖出" : "买入") +
                                           Format("数量大于您在'交易系统设置'对话框中的'价量限制'所设置的数量上限!\r\n"
                                                  "数量上限是 %d",
                                                  g_tradeSettings.maxQuantity)};
    return std::nullopt;
}

QString ConfirmationText(const stock_order& order, const order_bounds& bounds, OrderWarnings warnings)
{
    QStringList lines{"操作类别: " + Verb(order.side), "股票代码: " + order.security.code + "  " + order.name + ' '};
    if (!order.IsMarketOrder())
        lines << "委托价格: " + PriceText(order.price, order.security.decimals);
    lines << "委托数量: " + QString::number(order.quantity) + order.security.UnitText();
    if (order.side != OrderSide::Exercise && !order.quick)
        lines << "委托方式: " + order.kind.name;
    lines << "股东代码: " + order.holder.code << "";
    if (!order.quick)
        lines << "(如果股东代码有误，请选择正确的股东.)"
              << "" << Warnings(order, bounds, warnings);
    return lines.join("\r\n");
}

trade_order MakeRequest(const stock_order& order)
{
    const bool lots = order.security.unit == OrderUnit::Lots;
    const double marketPrice = order.side == OrderSide::Sell ? order.marketSellPrice : 0;
    return {.operation = order.Operation(),
            .holder = order.holder,
            .code = order.security.code,
            .price = order.IsMarketOrder() ? marketPrice : order.price,
            .quantity = lots ? order.quantity * kSheetsPerLot : order.quantity,
            .unit = lots ? OrderUnit::Sheets : order.security.unit,
            .orderKind = order.business                      ? order.businessDirection
                         : order.side == OrderSide::Exercise ? order.warrantKind
                                                             : order.kind.code,
            .fundAccount = order.fundAccount,
            .seat = order.seat,
            .amount = order.amount};
}

int SplitVolume(const stock_order& order)
{
    const BondKind bond = order.security.bond;
    const order_splitting rule = bond == BondKind::None   ? g_tradeSettings.stockSplitting
                                 : bond == BondKind::Repo ? g_tradeSettings.repoSplitting
                                                          : g_tradeSettings.bondSplitting;
    const int64_t volume = std::max(1, rule.baseVolume) * int64_t(10'000);
    // A repo is lent by a sale only, which any of the three switches splits, by the repo's own volume.
    const trade_settings& s = g_tradeSettings;
    const bool switched = bond != BondKind::Repo
                              ? rule.enabled
                              : order.side == OrderSide::Sell &&
                                    (s.stockSplitting.enabled || s.repoSplitting.enabled || s.bondSplitting.enabled);
    const bool applies = switched && !order.quick;
    return applies && MakeRequest(order).quantity > volume ? int(volume) : 0;
}
