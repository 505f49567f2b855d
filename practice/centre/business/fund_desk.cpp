// Open-end funds, wealth products and ETF subscriptions: their lists and orders, and the cancellation of orders that
// wait.
#include "practice/centre/business/call.h"

#include "platform/clock.h"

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

// The values of the status field.
constexpr int kOpenForTrading = 0;
constexpr int kInSubscription = 1; // newly offered: it may be subscribed to, not yet bought or redeemed

struct Fund {
    const char* code;
    const char* name;
    Money netValue;
    const Company& company;
    int status = kOpenForTrading;
};

constexpr Fund kFunds[] = {
    {"880001", "模拟成长基金", 1236, kCompanies[0]},
    {"880002", "模拟债券基金", 1052, kCompanies[0]},
    {"880003", "模拟货币基金", 1000, kCompanies[1]},
    {"880004", "模拟新发基金", 1000, kCompanies[0], kInSubscription},
};

// Sold by the fund companies, but listed and cancelled apart from their funds.
constexpr Fund kWealthProducts[] = {
    {"880101", "模拟稳健理财", 1000, kCompanies[2]},
};

constexpr const char* kDividendMethodNames[] = {"红利转投", "现金分红"};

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

bool IsWealthProduct(const Fund& fund)
{
    return std::begin(kWealthProducts) <= &fund && &fund < std::end(kWealthProducts);
}

WtLine FundLine(const Fund& fund)
{
    WtLine line = CompanyLine(fund.company)
                      .SetItemValue(F::FundCode, fund.code)
                      .SetItemValue(F::FundName, fund.name)
                      .SetItemValue(F::NetValue, MoneyText(fund.netValue, 3))
                      .SetItemValue(F::FundStatus, fund.status)
                      .SetItemValue(F::FundTradable, IsWealthProduct(fund));
    if (IsWealthProduct(fund))
        line.SetItemValue(F::ProductCode, fund.code);
    return line;
}

WtLine WithPendingOrder(WtLine line, const PendingOrder& order)
{
    return line.SetItemValue(F::OrderDate, order.date)
        .SetItemValue(F::ContractNumber, order.contract)
        .SetItemValue(F::Operation, 0)
        .SetItemValue(F::OperationText, order.operationText)
        .SetItemValue(F::FundAmount, MoneyText(order.amount))
        .SetItemValue(F::FundShares, order.shares)
        .SetItemValue(F::StatusText, order.cancelled ? "已撤"
                                     : order.settled ? "已确认"
                                                     : "已报")
        .SetItemValue(F::Cancelled, order.cancelled);
}

template <const auto& funds>
CWtCommon FundList(const Call&)
{
    CWtCommon answer;
    for (const Fund& fund : funds)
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

template <const auto& funds>
CWtCommon FundShares(const Call& call)
{
    CWtCommon answer;
    for (const FundHolding& holding : call.customer.fundHoldings) {
        if (const Fund* fund = FindFund(holding.code, funds)) {
            const Money value = Times(fund->netValue, holding.shares);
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
    if (order->settled)
        return Refuse("该委托已确认,不能撤单");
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

// The fund orders of the practice centre are settled at once, at the day's net value; booked ones wait for their day.
enum FundOrderKind {
    kSubscribe = 0,
    kPurchase = 1,
    kRedeem = 2,
    kBookPurchase = 3,
    kBookRedemption = 4,
    kBookSubscription = 6
};

const Fund* AnyFund(const QString& code)
{
    const Fund* fund = FindFund(code);
    return fund ? fund : FindFund(code, kWealthProducts);
}

FundHolding* FindHolding(Customer& customer, const QString& code)
{
    const auto holding = std::ranges::find(customer.fundHoldings, code, &FundHolding::code);
    return holding == customer.fundHoldings.end() ? nullptr : &*holding;
}

CWtCommon FundInfo(const Call& call)
{
    const Fund* fund = AnyFund(call.Text(F::FundCode));
    if (!fund)
        return Refuse("基金代码不存在");
    // Each company asks a product's buyer to sign its agreement once.
    return Reply(FundLine(*fund)
                     .SetItemValue(F::Available, MoneyText(call.fundAccount.cash[kRenminbi].Available()))
                     .SetItemValue(F::AgreementSigned, IsWealthProduct(*fund)));
}

CWtCommon ContractAnswer(int contract)
{
    return Reply(WtLine().SetItemValue(F::ContractNumber, contract));
}

CWtCommon PlaceFundOrder(const Call& call)
{
    const Fund* fund = AnyFund(call.Text(F::FundCode));
    if (!fund)
        return Refuse("基金代码不存在");
    const int kind = call.in.Int(F::FundOperation);
    const bool subscription = kind == kSubscribe || kind == kBookSubscription;
    const bool redemption = kind == kRedeem || kind == kBookRedemption;
    const bool booked = kind == kBookPurchase || kind == kBookRedemption || kind == kBookSubscription;
    if (!subscription && !redemption && kind != kPurchase && kind != kBookPurchase)
        return Refuse("委托类别无效");
    if (subscription != (fund->status == kInSubscription))
        return Refuse(subscription ? "该基金不在认购期" : "该基金尚在认购期");
    if (booked && call.in.Int(F::ReservedDate) <= Clock::Today())
        return Refuse("预约日期必须晚于今日");

    Customer& customer = call.customer;
    std::vector<PendingOrder>& orders = IsWealthProduct(*fund) ? customer.wealthOrders : customer.fundOrders;
    PendingOrder order{++call.lastContract, fund->code, fund->name, 0, Clock::Today()};
    FundHolding* holding = FindHolding(customer, fund->code);
    Cash& cash = call.fundAccount.cash[kRenminbi];
    if (redemption) {
        const std::optional<int64_t> shares = WholeNumberOf(call.Text(F::FundShares));
        if (!shares)
            return Refuse(WholeNumberRefusal(call.Text(F::FundShares), "赎回份额", "份"));
        if (!holding || holding->shares < *shares)
            return Refuse("可用份额不足");
        order.operationText = "赎回";
        order.shares = *shares;
        order.amount = Times(*shares, fund->netValue);
        if (!booked) {
            holding->cost -= ShareOf(holding->cost, *shares, holding->shares);
            holding->shares -= *shares;
            cash.balance += order.amount;
        }
    } else {
        const std::optional<Money> amount = AmountOf(call.Text(F::FundAmount));
        if (!amount)
            return Refuse(AmountRefusal(call.Text(F::FundAmount), "委托金额"));
        order.amount = *amount;
        if (cash.Available() < order.amount)
            return Refuse("可用资金不足");
        order.operationText = subscription ? "认购" : "申购";
        if (!booked) {
            if (!holding)
                holding = &customer.fundHoldings.emplace_back(FundHolding{fund->code});
            holding->shares += order.amount / fund->netValue;
            holding->cost += order.amount;
            cash.balance -= order.amount;
        }
    }
    order.settled = !booked;
    if (booked)
        order.date = call.in.Int(F::ReservedDate);
    orders.push_back(order);
    return ContractAnswer(order.contract);
}

// What the centre does at once on a fund's shares, kept among the day's fund orders as settled.
CWtCommon Settled(const Call& call, const Fund& fund, const char* operation, int64_t shares = 0)
{
    PendingOrder order{++call.lastContract, fund.code, fund.name, Times(shares, fund.netValue), Clock::Today()};
    order.settled = true;
    order.operationText = operation;
    order.shares = shares;
    call.customer.fundOrders.push_back(order);
    return ContractAnswer(order.contract);
}

CWtCommon SetDividendMethod(const Call& call)
{
    const QString code = call.Text(F::FundCode);
    const int method = call.in.Int(F::DividendMethod);
    const Fund* fund = FindFund(code);
    if (!fund || !FindHolding(call.customer, code))
        return Refuse("没有该基金的份额");
    if (method < 0 || method >= int(std::size(kDividendMethodNames)))
        return Refuse("分红方式无效");
    call.customer.dividendMethods[code] = method;
    return Settled(call, *fund, "分红设置");
}

CWtCommon DividendMethod(const Call& call)
{
    const QString code = call.Text(F::FundCode);
    if (!FindFund(code))
        return Refuse("基金代码不存在");
    const auto method = call.customer.dividendMethods.find(code);
    return Reply(WtLine().SetItemValue(
        F::DividendMethodText,
        kDividendMethodNames[method == call.customer.dividendMethods.end() ? 0 : method->second]));
}

CWtCommon ConvertFund(const Call& call)
{
    const Fund* source = FindFund(call.Text(F::FundCode));
    const Fund* target = FindFund(call.Text(F::TargetFundCode));
    FundHolding* holding = source ? FindHolding(call.customer, source->code) : nullptr;
    if (!holding)
        return Refuse("没有该基金的份额");
    if (!target || &target->company != &source->company || target == source)
        return Refuse("转入基金与转出基金不属同一基金公司");
    if (target->status != kOpenForTrading)
        return Refuse("转入基金尚在认购期");
    // The shares travel in the amount's field.
    const std::optional<int64_t> shares = WholeNumberOf(call.Text(F::FundAmount));
    if (!shares)
        return Refuse(WholeNumberRefusal(call.Text(F::FundAmount), "转换份额", "份"));
    if (holding->shares < *shares)
        return Refuse("可用份额不足");
    const Money cost = ShareOf(holding->cost, *shares, holding->shares);
    holding->cost -= cost;
    holding->shares -= *shares;
    FundHolding* into = FindHolding(call.customer, target->code);
    if (!into)
        into = &call.customer.fundHoldings.emplace_back(FundHolding{target->code});
    into->shares += ShareOf(*shares, source->netValue, target->netValue);
    into->cost += cost;
    return Settled(call, *source, "转换", *shares);
}

// With the mode "0" it asks whether the customer signed the company's agreement; with "1" it signs.
CWtCommon ProductAgreement(const Call& call)
{
    const QString company = call.Text(F::FundCompany);
    if (call.in.Int(F::Mode) == 1)
        call.customer.productAgreements.insert(company);
    return Reply(WtLine().SetItemValue(F::AgreementSigned, call.customer.productAgreements.contains(company)));
}

} // namespace

Services FundServices()
{
    return {
        {StructId::FundList, FundList<kFunds>, Service::Cursor},
        {StructId::PlanFundList, FundList<kFunds>},
        {StructId::WealthList, FundList<kWealthProducts>, Service::Cursor},
        {StructId::FundCompanies, Companies, Service::Cursor},
        {StructId::FundInfo, FundInfo},
        {StructId::FundOrder, PlaceFundOrder},
        {StructId::SetDividendMethod, SetDividendMethod},
        {StructId::DividendMethod, DividendMethod},
        {StructId::FundConversion, ConvertFund},
        {StructId::ProductAgreement, ProductAgreement},
        {StructId::FundAccountForm, FundAccountForm},
        {StructId::AccountExtras, CompanyAccounts, Service::Paged},
        {StructId::FundShares, FundShares<kFunds>, Service::Paged},
        {StructId::WealthShares, FundShares<kWealthProducts>, Service::Paged},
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
