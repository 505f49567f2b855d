// The account itself: its shareholders, banks, passwords and cost prices.
#include "practice/centre/business/call.h"

namespace practice::centre {

namespace {

using F = FieldId;

constexpr int kCounterNode = 1;
constexpr int kUndesignated = 0;
constexpr int kDesignated = 2;
constexpr int kFundPasswordOnly = 1;
constexpr Money kMaxCostPrice = 100'000 * kYuan;

CWtCommon AccountInfo(const Call& call)
{
    return Reply(WtLine().SetItemValue(F::CustomerName, call.customer.name).SetItemValue(F::LoginValue, kCounterNode));
}

CWtCommon Holders(const Call& call)
{
    CWtCommon answer;
    for (const Holder& holder : call.customer.holders) {
        answer.AddLine(HolderLine(holder)
                           .SetItemValue(F::HolderName, call.customer.name)
                           .SetItemValue(F::DesignationStatus, holder.designated ? kDesignated : kUndesignated));
    }
    return answer;
}

CWtCommon Banks(const Call& call)
{
    CWtCommon answer;
    for (const Bank& bank : call.customer.banks) {
        answer.AddLine(WtLine()
                           .SetItemValue(F::BankCode, bank.code)
                           .SetItemValue(F::BankName, bank.name)
                           .SetItemValue(F::TransferInPasswordMode, kFundPasswordOnly)
                           .SetItemValue(F::TransferOutPasswordMode, kFundPasswordOnly));
    }
    return answer;
}

CWtCommon ChangePassword(QString& password, const QString& replacement)
{
    if (replacement.isEmpty())
        return Refuse("新密码不能为空");
    password = replacement;
    return Done();
}

CWtCommon ChangeTradePassword(const Call& call)
{
    return ChangePassword(call.customer.tradePassword, call.Text(F::NewTradePassword));
}

CWtCommon ChangeFundPassword(const Call& call)
{
    if (call.Text(F::FundPassword) != call.customer.fundPassword)
        return Refuse("资金密码错误");
    return ChangePassword(call.customer.fundPassword, call.Text(F::NewFundPassword));
}

CWtCommon SetDefaultFundAccount(const Call& call)
{
    Holder* holder = call.customer.FindHolder(call.Text(F::HolderCode));
    if (!holder)
        return Refuse("没有这个股东代码");
    holder->fundAccount = call.fundAccount.number;
    return Done();
}

CWtCommon ChangeCostPrice(const Call& call)
{
    const Money price = ParseMoney(call.Text(F::CostPrice));
    if (price > kMaxCostPrice || price < -kMaxCostPrice)
        return Refuse("成本价无效");
    for (Position& position : call.customer.positions) {
        if (position.code == call.Text(F::Code) && position.holder.code == call.Text(F::HolderCode)) {
            position.cost = price * position.quantity;
            return Done();
        }
    }
    return Refuse("没有这笔持仓");
}

} // namespace

Services AccountServices()
{
    return {
        {StructId::AccountInfo, AccountInfo},
        {StructId::HolderList, Holders, Service::Paged},
        {StructId::BankList, Banks},
        {StructId::ChangeTradePassword, ChangeTradePassword},
        {StructId::ChangeFundPassword, ChangeFundPassword},
        {StructId::DefaultFundAccount, SetDefaultFundAccount},
        {StructId::ChangeCostPrice, ChangeCostPrice},
    };
}

} // namespace practice::centre
