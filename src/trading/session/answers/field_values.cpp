#include "trading/session/answers/field_values.h"

#include "platform/format.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/trade_text.h"

#include <algorithm>

namespace {

using F = FieldId;

struct ValueText {
    FieldId field;
    QLatin1String value;
    const char* text;

    constexpr ValueText(FieldId field, const char* value, const char* text) : field(field), value(value), text(text) {}
};

constexpr ValueText kValueTexts[] = {
    {F::AccountType, "0", "深圳A股"},
    {F::AccountType, "1", "上海A股"},
    {F::AccountType, "2", "深圳B股"},
    {F::AccountType, "3", "上海B股"},
    {F::AccountType, "12", "三板A股"},
    {F::AccountType, "13", "三板B股"},
    {F::AccountType, "14", "三板港币"},

    {F::Operation, "A", "中签放弃"},
    {F::Operation, "0", "买入"},
    {F::Operation, "1", "卖出"},
    {F::Operation, "2", "撤单"},
    {F::Operation, "3", "撤买"},
    {F::Operation, "4", "撤卖"},
    {F::Operation, "5", "定期定额申购"},
    {F::Operation, "6", "融券"},
    {F::Operation, "7", "还券"},
    {F::Operation, "8", "展期"},

    {F::Currency, "0", "人民币"},
    {F::Currency, "1", "美元"},
    {F::Currency, "2", "港币"},

    {F::OpenClose, "0", "开仓"},
    {F::OpenClose, "1", "平仓"},
    {F::OpenClose, "2", "平今仓"},

    {F::Hedge, "0", "投机"},
    {F::Hedge, "1", "套期保值"},
};

constexpr FieldId kSummedFields[] = {
    F::GiveUpQuantity,
    F::Quantity,
    F::Price,
    F::TradedQuantity,
    F::TradedPrice,
    F::TradedAmount,
    F::FrozenQuantity,
    F::CancelledQuantity,
    F::AllottedQuantity,
    F::HeldQuantity,
    F::AvailableQuantity,
    F::CostPrice,
    F::Profit,
    F::MarketValue,
    F::Commission,
    F::StampDuty,
    F::UnsettledQuantity,
    F::Balance,
    F::Available,
    F::Withdrawable,
    F::MovedAmount,
    F::RemainingAmount,
    F::Income,
    F::Expense,
    F::BasketOrderedQuantity,
    F::BasketOrderedAmount,
    F::BasketTradedQuantity,
    F::BasketTradedAmount,
};

int Compare(auto a, auto b)
{
    return (a > b) - (a < b);
}

int CompareAscending(QStringView a, QStringView b, ColumnMark mark)
{
    switch (mark) {
    case ColumnMark::Integer: return Compare(ParseInt64(a), ParseInt64(b));
    case ColumnMark::Number: return Compare(ParseDouble(a), ParseDouble(b));
    case ColumnMark::Text: return Compare(CompareGbk(a, b), 0);
    default: return 0;
    }
}

} // namespace

QString GetFieldValueText(FieldId id, const QString& value)
{
    for (const ValueText& known : kValueTexts) {
        if (known.field == id && QStringView(value).trimmed() == known.value)
            return known.text;
    }
    return value;
}

QString GetLoginErrorText(int code)
{
    switch (code) {
    case -5: return "连接柜台失败!";
    case -4: return "你的帐号被冻结!";
    case -3:
    case -2:
    case -1: return "交易中心配置或调度错误!";
    default: return "未知错误!";
    }
}

int CompareListCells(const QString& a, const QString& b, Qt::SortOrder order, ColumnMark mark)
{
    const int ascending = CompareAscending(QStringView(a).trimmed(), QStringView(b).trimmed(), mark);
    return order == Qt::AscendingOrder ? ascending : -ascending;
}

bool IsSummedFieldId(FieldId id)
{
    return std::ranges::find(kSummedFields, id) != std::end(kSummedFields);
}

std::optional<TradeCurrency> CurrencyOfAccountType(AccountType type)
{
    switch (type) {
        using enum AccountType;
    case ShenzhenA:
    case ShanghaiA:
    case TransferA: return TradeCurrency::Renminbi;
    case ShanghaiB:
    case TransferB: return TradeCurrency::UsDollar;
    case ShenzhenB:
    case TransferHk: return TradeCurrency::HongKongDollar;
    default: return std::nullopt;
    }
}

position_profit ComputePositionProfit(const WtLine& position, double price)
{
    constexpr double kLowestPrice = 0.01;
    const QString code = position.GetItemValueFromID(F::Code);
    const int quantity = position.Int(F::AvailableQuantity);
    const bool allAvailable = position.Int(F::HeldQuantity) == quantity && position.Int(F::FrozenQuantity) == 0 &&
                              position.Int(F::UnsettledQuantity) == 0;
    const double value = price * quantity;
    const double change = price >= kLowestPrice && allAvailable ? value - position.Double(F::MarketValue) : 0;
    const double profit = position.Double(F::Profit) + change;
    const int decimals = GetTradePriceDecimals(code) == 3 ? 3 : 2;
    return {change,
            Compare(profit, 0.0),
            CurrencyOfAccountType(GetCodeKind(code)).value_or(TradeCurrency::Renminbi),
            PriceToText(price, decimals),
            PriceToText(value, decimals),
            PriceToText(profit, decimals)};
}
