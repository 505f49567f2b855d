#include "trading/session/rules/account_type.h"

namespace {

constexpr const char* g_accountTypeNames[] = {
    "深Ａ股东",     "沪Ａ股东",     "深Ｂ股东",     "沪Ｂ股东",     "深圳国债期货", "上海国债期货", "地方柜台",
    "商品期货",     "资金帐号",     "客户号",       "深沪合一",     "创业证券委托", "三板人民币",   "三板美元",
    "三板港币",     "开放式基金",   "深圳回购帐号", "上海回购帐号", "主板帐号",     "三板帐号",     "期货帐号",
    "郑州期货帐号", "上海期货帐号", "大连期货帐号", "客户卡号",     "银行帐号",
};

} // namespace

QString AccountTypeName(AccountType type)
{
    return size_t(type) < std::size(g_accountTypeNames) ? g_accountTypeNames[size_t(type)] : "";
}

bool IsShareholderType(AccountType type)
{
    using enum AccountType;
    return (type >= ShenzhenA && type <= ShanghaiB) || (type >= TransferA && type <= TransferHk);
}
