#include "trading/special/margin_order.h"

#include "platform/format.h"

#include <algorithm>

namespace {

using O = OrderOperation;
using P = PageId;

constexpr margin_business kBusinesses[] = {
    {P::MarginBuy, O::MarginBuy, "融资买入", "买入价格:", "最大可买:", "买入数量:", true, false, false},
    {P::ShortSell, O::ShortSell, "融券卖出", "卖出价格:", "最大可卖:", "卖出数量:", true, false, false},
    {P::BuyToCover, O::BuyToReturn, "买券还券", "买入价格:", "最大可买:", "委托数量:", true, false, false},
    {P::SurplusTransfer, O::TransferRemainder, "余券划转", "", "最大可划:", "划转数量:", false, false, false},
    {P::ReturnShares, O::ReturnFromHolding, "现券还券", "", "最大可还:", "还券数量:", false, false, false},
    {P::CollateralTransfer, O::TransferCollateral, "划入", "划转方向:", "最大可划:", "划转数量:", false, true, false},
    {P::RepayCash, O::RepayInCash, "现金还款", "", "需要还款:", "还款金额:", false, false, true},
};

constexpr int kShortCode = 4;
constexpr int kFullCode = 6;

QString UnitWord(const order_security& security)
{
    return security.unit == OrderUnit::Shares ? "股" : security.unit == OrderUnit::Lots ? "手" : "张";
}

} // namespace

const margin_business* FindMarginBusiness(PageId page)
{
    const auto found = std::ranges::find(kBusinesses, page, &margin_business::page);
    return found == std::end(kBusinesses) ? nullptr : &*found;
}

std::optional<margin_refusal> CheckMarginInput(const margin_business& business, const margin_input& input)
{
    using enum margin_refusal::Input;
    if (business.cash) {
        if (input.quantity.isEmpty())
            return margin_refusal{Quantity, "请输入还款金额!"};
        // The amount goes out as typed: it must be a sum of money.
        bool number = false;
        if (!input.quantityFits || input.quantity.toDouble(&number) <= 0 || !number)
            return margin_refusal{Quantity, "输入的还款金额无效!", true};
        return std::nullopt;
    }
    if (input.code.isEmpty())
        return margin_refusal{Code, "请输入证券代码!"};
    if ((input.code.size() != kShortCode && input.code.size() != kFullCode) || !input.codeFits)
        return margin_refusal{Code, "输入的证券代码无效!", true};
    if (business.takesPrice) {
        if (input.price.isEmpty())
            return margin_refusal{Price, "请输入交易价格!"};
        if (!input.priceFits || input.price.toDouble() <= 0)
            return margin_refusal{Price, "输入的交易价格无效!", true};
    }
    if (input.quantity.isEmpty())
        return margin_refusal{Quantity, "请输入交易数量!"};
    if (!input.quantityFits || input.quantity.toLongLong() <= 0)
        return margin_refusal{Quantity, "输入的交易数量无效!", true};
    return std::nullopt;
}

QString MarginConfirmationText(const margin_business& business, const stock_order& order,
                               std::optional<int64_t> maximum)
{
    if (business.cash)
        return Format("操作类别: 现金还款\r\n还款金额: %s 元\r\n\r\n", order.amount);
    const QString title = business.direction && order.businessDirection == 1 ? "划出" : business.title;
    QString text = Format("操作类别: %s\r\n股票代码: %s\r\n股票名称: %s\r\n", title, order.security.code, order.name);
    // The price as it goes out: with the security's own decimals.
    if (business.takesPrice)
        text += "委托价格: " + PriceText(order.price, order.security.decimals) + "\r\n";
    text +=
        Format("委托数量: %d%s.\r\n股东代码: %s\r\n\r\n", order.quantity, UnitWord(order.security), order.holder.code);
    if (business.direction)
        text += "\r\n";
    text += "(如果股东代码错误，请选择正确的股东.)\r\n\r\n";
    if (maximum && order.quantity > *maximum)
        text += "委托数量大于最大可交易数量,交易可能不会成功!";
    return text;
}

stock_order MakeMarginOrder(const margin_business& business, stock_order order, int direction, const QString& amount)
{
    order.business = business.operation;
    order.businessDirection = business.direction ? direction : -1;
    order.side = business.operation == OrderOperation::ShortSell ? OrderSide::Sell : OrderSide::Buy;
    if (business.cash) {
        order.security = {};
        order.price = 0;
        order.quantity = 0;
        order.amount = amount;
    }
    return order;
}
