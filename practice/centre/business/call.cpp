#include "practice/centre/business/call.h"

#include <QTime>

#include <algorithm>

namespace practice::centre {

bool Call::Covers(int date) const
{
    const int end = in.Int(FieldId::EndDate);
    return date >= in.Int(FieldId::StartDate) && (end <= 0 || date <= end);
}

bool Call::Covers(Currency currency) const
{
    const int asked = in.Int(FieldId::Currency);
    return Text(FieldId::Currency).isEmpty() || asked < 0 || asked >= kCurrencies || asked == currency;
}

CWtCommon Refuse(const QString& reason)
{
    constexpr int kRefused = -1;
    return CWtCommon::Failure(kRefused, reason);
}

CWtCommon Reply(WtLine line)
{
    CWtCommon answer;
    answer.AddLine(std::move(line));
    return answer;
}

CWtCommon Done()
{
    return Reply({});
}

CWtCommon Settle(const Call& call, Order order)
{
    order.contract = ++call.lastContract;
    order.placed = order.filled = call.exchanges.Now();
    order.state = OrderState::Filled;
    call.customer.orders.push_back(order);
    return Reply(WtLine().SetItemValue(FieldId::ContractNumber, order.contract));
}

namespace {

constexpr Money kFen = kYuan / 100;
constexpr int kFenDecimals = 2;
// The most that a customer may name in one business: an amount in yuan, or a number of shares.
constexpr Money kMaxFigure = 10'000'000'000 * kYuan;

bool IsBeyondLimit(const QString& text)
{
    return ParseMoney(text) > kMaxFigure;
}

QString LimitRefusal(const QString& what)
{
    return what + "不能超过" + QString::number(kMaxFigure / kYuan);
}

int DecimalsOf(const QString& text)
{
    const qsizetype point = text.indexOf('.');
    if (point < 0)
        return 0;
    const auto digits = text.sliced(point + 1);
    return int(std::ranges::find_if_not(digits, [](QChar c) { return c.isDigit(); }) - digits.begin());
}

} // namespace

std::optional<Money> AmountOf(const QString& text)
{
    const Money amount = ParseMoney(text);
    if (amount <= 0 || amount % kFen != 0 || DecimalsOf(text) > kFenDecimals || IsBeyondLimit(text))
        return std::nullopt;
    return amount;
}

QString AmountRefusal(const QString& text, const QString& what)
{
    if (IsBeyondLimit(text))
        return LimitRefusal(what);
    const bool positive = ParseMoney(text) > 0;
    return what + (positive ? QString("最多只能有%1位小数").arg(kFenDecimals) : QString("无效"));
}

std::optional<int64_t> WholeNumberOf(const QString& text)
{
    const Money number = ParseMoney(text);
    if (number <= 0 || number % kYuan != 0 || IsBeyondLimit(text))
        return std::nullopt;
    return number / kYuan;
}

QString WholeNumberRefusal(const QString& text, const QString& what, const QString& unit)
{
    return IsBeyondLimit(text) ? LimitRefusal(what) : what + "须为整数" + unit;
}

WtLine HolderLine(const Holder& holder)
{
    return WtLine()
        .SetItemValue(FieldId::HolderCode, holder.code)
        .SetItemValue(FieldId::AccountType, int(holder.board))
        .SetItemValue(FieldId::Market, IsShanghai(holder.board))
        .SetItemValue(FieldId::FundAccount, holder.fundAccount)
        .SetItemValue(FieldId::Seat, holder.Seat());
}

QString TimeText(int secondOfDay)
{
    return QTime::fromMSecsSinceStartOfDay(secondOfDay * 1000).toString("HH:mm:ss");
}

QString SideText(OrderSide side)
{
    constexpr const char* kTexts[] = {"买入", "卖出", "融券", "行权", "申购", "赎回"};
    return kTexts[int(side)];
}

} // namespace practice::centre
