// Open-end funds, wealth products and ETF subscriptions: their lists, and the cancellation of orders that wait.
#include "practice/centre/business/call.h"

#include <algorithm>
#include <span>

namespace practice::centre {

namespace {

using F = FieldId;

struct Company {
    const char* code;
    const char* name;
};

// The last three sell wealth products, or take shareholder codes of Shenzhen or of Shanghai with an application.
constexpr Company kCompanies[] = {{"81", "模拟甲基金公司"},
                                  {"82", "模拟乙基金公司"},
                                  {"000088", "模拟理财产品公司"},
                                  {"000099", "模拟深圳基金公司"},
                                  {"000019", "模拟上海基金公司"}};

struct Fund {
    const char* code;
    const char* name;
    Money netValue;
    const Company& company;
};

constexpr Fund kFunds[] = {
    {"880001", "模拟成长基金", 1236, kCompanies[0]},
    {"880002", "模拟债券基金", 1052, kCompanies[0]},
    {"880003", "模拟货币基金", 1000, kCompanies[1]},
};

// Sold by the fund companies, but listed and cancelled apart from their funds.
constexpr Fund kWealthProducts[] = {
    {"880101", "模拟稳健理财", 1000, kCompanies[0]},
};

constexpr int kOpenForTrading = 0;

const Fund* FindFund(const QString& code, std::span<const Fund> funds = kFunds)
{
    const auto fund = std::ranges::find_if(funds, [&](const Fund& known) { return code == known.code; });
    return fund == funds.end() ? nullptr : &*fund;
}

// Every customer has an account with the first company only.
bool HasAccountWith(const Company& company)
{
    return &company == &kCompanies[0];
}

WtLine CompanyLine(const Company& company)
{
    return WtLine()
        .SetItemValue(F::FundCompany, company.code)
        .SetItemValue(F::FundCompanyName, company.name)
        .SetItemValue(F::FundFlag, HasAccountWith(company));
}

WtLine FundLine(const Fund& fund)
{
    return CompanyLine(fund.company)
        .SetItemValue(F::FundCode, fund.code)
        .SetItemValue(F::FundName, fund.name)
        .SetItemValue(F::NetValue, MoneyText(fund.netValue, 3))
        .SetItemValue(F::FundStatus, kOpenForTrading);
}

WtLine WithPendingOrder(WtLine line, const PendingOrder& order)
{
    return line.SetItemValue(F::OrderDate, order.date)
        .SetItemValue(F::ContractNumber, order.contract)
        .SetItemValue(F::Operation, 0)
        .SetItemValue(F::OperationText, "申购")
        .SetItemValue(F::FundAmount, MoneyText(order.amount))
        .SetItemValue(F::FundShares, 0)
        .SetItemValue(F::StatusText, order.cancelled ? "已撤" : "已报")
        .SetItemValue(F::Cancelled, order.cancelled);
}

CWtCommon FundList(const Call&)
{
    CWtCommon answer;
    for (const Fund& fund : kFunds)
        answer.AddLine(FundLine(fund));
    return answer;
}

CWtCommon Companies(const Call&)
{
    CWtCommon answer;
    for (const Company& company : kCompanies)
        answer.AddLine(CompanyLine(company));
    return answer;
}

CWtCommon CompanyAccounts(const Call& call)
{
    CWtCommon answer;
    for (const Company& company : kCompanies) {
        if (HasAccountWith(company) || call.customer.openedCompanyAccounts.contains(company.code))
            answer.AddLine(
                CompanyLine(company).SetItemValue(F::CompanyAccount, company.code + call.customer.Account()));
    }
    return answer;
}

CWtCommon FundShares(const Call& call)
{
    CWtCommon answer;
    for (const FundHolding& holding : call.customer.fundHoldings) {
        if (const Fund* fund = FindFund(holding.code)) {
            const Money value = fund->netValue * holding.shares;
            answer.AddLine(FundLine(*fund)
                               .SetItemValue(F::FundShares, holding.shares)
                               .SetItemValue(F::AvailableFundShares, holding.shares)
                               .SetItemValue(F::MarketValue, MoneyText(value))
                               .SetItemValue(F::Profit, MoneyText(value - holding.cost)));
        }
    }
    return answer;
}

template <std::vector<PendingOrder> Customer::*list, const auto& funds>
CWtCommon PendingFundOrders(const Call& call)
{
    CWtCommon answer;
    for (const PendingOrder& order : call.customer.*list) {
        if (const Fund* fund = FindFund(order.code, funds); fund && call.Covers(order.date))
            answer.AddLine(WithPendingOrder(FundLine(*fund), order));
    }
    return answer;
}

CWtCommon Subscriptions(const Call& call)
{
    CWtCommon answer;
    for (const PendingOrder& order : call.customer.subscriptions) {
        answer.AddLine(WithPendingOrder(HolderLine(call.customer.holders.front()), order)
                           .SetItemValue(F::Code, order.code)
                           .SetItemValue(F::Name, order.name));
    }
    return answer;
}

PendingOrder* FindPending(std::vector<PendingOrder>& orders, int contract)
{
    const auto order = std::ranges::find(orders, contract, &PendingOrder::contract);
    return order == orders.end() ? nullptr : &*order;
}

CWtCommon Cancel(PendingOrder* order)
{
    if (!order)
        return Refuse("没有这笔委托");
    return std::exchange(order->cancelled, true) ? Refuse("该委托已撤单") : Done();
}

template <std::vector<PendingOrder> Customer::*list>
CWtCommon CancelPending(const Call& call)
{
    return Cancel(FindPending(call.customer.*list, call.in.Int(F::ContractNumber)));
}

// One request cancels fund and wealth orders alike; their contract numbers never meet.
CWtCommon CancelFundOrder(const Call& call)
{
    const int contract = call.in.Int(F::ContractNumber);
    PendingOrder* order = FindPending(call.customer.fundOrders, contract);
    return Cancel(order ? order : FindPending(call.customer.wealthOrders, contract));
}

// Without the submit flag, the customer's data on file; with it, the application for an account with the company.
CWtCommon FundAccountForm(const Call& call)
{
    const ContactDetails& details = call.customer.details;
    if (call.in.Int(F::Mode) == 0) {
        return Reply(WtLine()
                         .SetItemValue(F::Address, details.address)
                         .SetItemValue(F::DocumentNumber, details.documentNumber)
                         .SetItemValue(F::Email, details.email)
                         .SetItemValue(F::Phone, details.phone)
                         .SetItemValue(F::Mobile, details.mobile)
                         .SetItemValue(F::Postcode, details.postcode)
                         .SetItemValue(F::StatementDelivery, 2)
                         .SetItemValue(F::Education, 2)
                         .SetItemValue(F::Occupation, 5)
                         .SetItemValue(F::Sex, 0)
                         .SetItemValue(F::CustomerData, "KH01"));
    }
    const QString code = call.Text(F::FundCompany);
    const auto company = std::ranges::find_if(kCompanies, [&](const Company& known) { return code == known.code; });
    if (company == std::end(kCompanies))
        return Refuse("没有这个基金公司");
    if (HasAccountWith(*company) || !call.customer.openedCompanyAccounts.insert(code).second)
        return Refuse("已经在该公司开户");
    return Done();
}

} // namespace

Services FundServices()
{
    return {
        {StructId::FundList, FundList},
        {StructId::PlanFundList, FundList},
        {StructId::FundCompanies, Companies},
        {StructId::FundAccountForm, FundAccountForm},
        {StructId::AccountExtras, CompanyAccounts, Service::Paged},
        {StructId::FundShares, FundShares, Service::Paged},
        {StructId::FundOrders, PendingFundOrders<&Customer::fundOrders, kFunds>, Service::Paged},
        {StructId::TodayFundOrders, PendingFundOrders<&Customer::fundOrders, kFunds>, Service::Paged},
        {StructId::WealthOrders, PendingFundOrders<&Customer::wealthOrders, kWealthProducts>, Service::Paged},
        {StructId::TodayWealthOrders, PendingFundOrders<&Customer::wealthOrders, kWealthProducts>, Service::Paged},
        {StructId::SubscriptionOrders, Subscriptions, Service::Paged},
        {StructId::CancelFundOrder, CancelFundOrder},
        {StructId::CancelSubscription, CancelPending<&Customer::subscriptions>},
    };
}

} // namespace practice::centre
