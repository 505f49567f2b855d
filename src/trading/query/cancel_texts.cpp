#include "trading/query/cancel_texts.h"

#include "platform/format.h"
#include "trading/session/answers/field_values.h"
#include "trading/session/environment.h"
#include "trading/session/trade_session.h"

namespace {

using enum StructId;

bool IsWealthList(StructId query)
{
    return IsOneOf(query, {WealthOrders, TodayWealthOrders});
}

const char* ReportFormat(RowAction action)
{
    if (g_edition == Edition::Yotr)
        return action == RowAction::GiveUp ? "总放弃中签次数%d,放弃中签已发次数%d" : "总撤单次数%d,撤单已发次数%d";
    switch (action) {
    case RowAction::GiveUp: return "放弃中签完成,总次数%d,成功次数%d";
    case RowAction::CancelSubscription: return "撤消委托单完成,总撤单次数%d,成功次数%d";
    case RowAction::CancelFundOrder: return "撤消开放式基金委托完成,总次数%d,成功次数%d";
    default: return "撤单完成,总撤单次数%d,成功次数%d";
    }
}

} // namespace

trade_message NothingChosenMessage(const query_traits& traits)
{
    if (!traits.checkBoxes) {
        if (traits.action == RowAction::CancelFundOrder)
            return {IsWealthList(traits.query) ? "请选择要撤消的理财委托!" : "请选择要撤消的开放式基金委托!"};
        return {traits.query == SubscriptionOrders ? "请选择要撤消的委托单!" : "请选择要撤单的委托!"};
    }
    switch (traits.query) {
    case CancellableOrders:
        return {
            "请选择你要撤消的交易单!\r\n您可以在此页面双击记录进行撤单,也可以在当日委托查询界面\r\n双击记录进行撤单",
            "撤单提示"};
    case Allotments: return {"请选择你要放弃的中签!"};
    case SubscriptionOrders: return {"请选择你要撤消的认购单!"};
    case EtfBasketOrders: return {"请选择你要撤消的ETF交易单!", "撤单提示"};
    default:
        return {
            "请选择你要撤消的开放式基金交易单!您可以在此页面双击记录进行撤单,也可以在基金委托查询界面\r\n双击记录进行撤单"};
    }
}

QString CancelQuestion(const query_traits& traits, const WtLine& row, int number)
{
    if (traits.action == RowAction::GiveUp)
        return Format("您确定要放弃第%d个中签吗?", number);
    if (traits.action == RowAction::CancelSubscription)
        return Format("您确定要撤消第%d个%s吗?", number,
                      traits.query == SubscriptionOrders ? "认购单"
                      : traits.checkBoxes                ? "委托单"
                                                         : "交易单");

    const auto text = [&](FieldId id) { return GetFieldValueText(id, row.GetItemValueFromID(id)); };
    const bool fund = traits.action == RowAction::CancelFundOrder;
    // A futures order names how it stands to the position; an account may trade both.
    const bool futures = CurrentSession().futuresOnly || !row.GetItemValueFromID(FieldId::OpenClose).isEmpty();
    const char* codeName =
        fund ? (IsWealthList(traits.query) ? "理财代码" : "基金代码") : (futures ? "合约代码" : "股票代码");
    const QString direction = text(FieldId::OperationText);
    return Format("操作类别: 撤单\r\n买卖方向: %s\r\n%s: %s %s\r\n合同编号: %s",
                  direction.isEmpty() ? text(FieldId::BusinessName) : direction, codeName,
                  text(fund ? FieldId::FundCode : FieldId::Code), text(fund ? FieldId::FundName : FieldId::Name),
                  text(FieldId::ContractNumber));
}

QString NotSentText(RowAction action)
{
    return action == RowAction::CancelFundOrder      ? "撤消委托请求提交失败!"
           : action == RowAction::CancelSubscription ? "撤消认购单请求提交失败!"
                                                     : "撤单请求提交失败!";
}

QString BatchReport(RowAction action, const batch_result& result)
{
    const QString counts = Format(ReportFormat(action), result.issued + result.unsent, result.succeeded);
    return result.lastError.isEmpty() ? counts : counts + "\r\n\r\n证券系统返回的原因:" + result.lastError;
}
