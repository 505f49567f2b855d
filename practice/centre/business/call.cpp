#include "practice/centre/business/call.h"

#include <QTime>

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
    constexpr const char* kTexts[] = {"买入", "卖出", "融券", "行权"};
    return kTexts[int(side)];
}

} // namespace practice::centre
