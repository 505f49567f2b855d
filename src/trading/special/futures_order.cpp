#include "trading/special/futures_order.h"

#include "platform/format.h"
#include "trading/session/rules/order_texts.h"

std::optional<futures_refusal> CheckFuturesInput(const futures_input& input)
{
    using enum futures_refusal::Input;
    const QString offset = GetOffsetFlagText(input.offset);
    if (input.direction < 0)
        return futures_refusal{Direction, Format("请选择%s方向!", offset)};
    if (input.contract.isEmpty())
        return futures_refusal{Contract, "请输入合约代码!"};
    if (!input.contractFits)
        return futures_refusal{.input = Contract, .contractMisfit = true};
    if (input.price.isEmpty())
        return futures_refusal{Price, Format("请输入%s价格!", offset)};
    if (!input.priceFits || input.price.toDouble() <= 0)
        return futures_refusal{Price, Format("输入的%s价格无效!", offset), true};
    if (input.quantity.isEmpty())
        return futures_refusal{Quantity, Format("请输入%s数量!", offset)};
    if (!input.quantityFits || input.quantity.toInt() <= 0)
        return futures_refusal{Quantity, Format("输入的%s数量无效!", offset), true};
    return std::nullopt;
}

QString FuturesConfirmationText(const futures_input& input)
{
    return Format("买卖方向: %s\r\n开 平 仓: %s\r\n合约代码: %s %s\r\n委托价格: %.3f\r\n委托数量: %d \r\n",
                  GetDirectionText(input.direction), GetOffsetFlagText(input.offset), input.contract, input.name,
                  input.price.toDouble(), input.quantity.toInt()) +
           FuturesTermsText(input.tradingCode, input.hedge) + "\r\n";
}

QString FuturesPriceText(double price)
{
    const QString full = Format("%.3f", price);
    return full.endsWith('0') ? full.chopped(1) : full;
}
