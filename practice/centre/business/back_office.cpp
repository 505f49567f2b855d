#include "practice/centre/business/back_office.h"

#include "practice/centre/books/practice_customers.h"

#include <algorithm>

namespace practice::centre {

namespace {

using F = FieldId;

constexpr int kFundAccountLogin = 8;
constexpr int kCustomerNumberLogin = 9;
constexpr int kFuturesBesideShares = 2;    // 1 is an account for futures only
constexpr qsizetype kMaxPageSize = 60'000; // a packet's lengths have 16 bits

const Service* FindService(StructId id, bool securityService)
{
    static const Services security = SecurityServices();
    static const Services business = [] {
        Services all;
        for (const auto desk : {OrderServices, QueryServices, StatementServices, FundServices, AccountServices,
                                CreditServices, FuturesServices, BasketServices, ListedFundServices})
            std::ranges::copy(desk(), std::back_inserter(all));
        return all;
    }();
    const Services& services = securityService ? security : business;
    const auto service = std::ranges::find(services, id, &Service::id);
    return service == services.end() ? nullptr : &*service;
}

// A client that was logged in by shareholder code may name that, or nothing, for the first fund account.
FundAccount* NamedFundAccount(Customer& customer, const QString& name)
{
    return name.isEmpty() || customer.FindHolder(name) ? &customer.fundAccounts.front()
                                                       : customer.FindFundAccount(name);
}

} // namespace

BackOffice::BackOffice(const Exchanges& exchanges, const CentreOptions& options)
    : m_exchanges(exchanges), m_options(options)
{
    std::ranges::move(MakePracticeCustomers(exchanges), std::back_inserter(m_customers));
}

Customer* BackOffice::FindCustomer(int accountType, const QString& account)
{
    for (Customer& customer : m_customers) {
        if (accountType == kFundAccountLogin || accountType == kCustomerNumberLogin) {
            if (customer.FindFundAccount(account))
                return &customer;
        } else if (const Holder* holder = customer.FindHolder(account); holder && int(holder->board) == accountType) {
            return &customer;
        }
    }
    return nullptr;
}

CWtCommon BackOffice::LogIn(Visitor& visitor, const WtLine& request)
{
    visitor = {};
    // A customer who opens online trading gives the fund account among the personal details.
    const FieldId accountField = request.Has(F::HolderCode) ? F::HolderCode : F::FundAccount;
    Customer* customer = FindCustomer(request.Int(F::AccountType), request.GetItemValueFromID(accountField));
    if (!customer)
        return Refuse("帐号不存在");
    if (request.GetItemValueFromID(F::TradePassword) != customer->tradePassword)
        return Refuse("交易密码错误");
    const QString& passPhrase = customer->security.passPhrase;
    visitor = {customer, !passPhrase.isEmpty() && request.GetItemValueFromID(F::SecondPassword) == passPhrase};

    WtLine line;
    line.SetItemValue(F::Account, customer->Account())
        .SetItemValue(F::FundAccount, customer->Account())
        .SetItemValue(F::LoginToken, "T" + customer->Account())
        .SetItemValue(F::ClientName, customer->name)
        .SetItemValue(F::CustomerName, customer->name)
        .SetItemValue(F::AccountType, kFundAccountLogin)
        .SetItemValue(F::FundBusiness, 1)
        .SetItemValue(F::MaxQuantityAllowed, 1)
        .SetItemValue(F::Text, m_options.loginNotice);
    if (customer->credit)
        line.SetItemValue(F::CreditAccount, 1);
    if (customer->futures)
        line.SetItemValue(F::FuturesBusiness, kFuturesBesideShares);
    for (const auto& [id, value] : m_options.loginFields.Items())
        line.SetItemBinaryValue(id, value);

    CWtCommon answer = Reply(line);
    if (customer->fundAccounts.size() > 1) {
        for (const FundAccount& account : customer->fundAccounts)
            answer.AddLine(WtLine().SetItemValue(F::Account, account.number));
    }
    return answer;
}

// A client that logs in again after a lost line skips the security check and keeps its session number.
bool BackOffice::IsProven(const Visitor& visitor, uint32_t sessionId) const
{
    SecurityState& state = visitor.customer->security;
    if (!m_options.securityService || visitor.provenAtLogin || state.services == kPlainLogin)
        state.provenSessions.insert(sessionId);
    return state.provenSessions.contains(sessionId);
}

CWtCommon BackOffice::Serve(const Visitor& visitor, StructId id, bool securityService, uint32_t sessionId,
                            const WtLine& request)
{
    if (!visitor.customer)
        return Refuse("尚未登录");
    Customer& customer = *visitor.customer;
    const QString account = request.GetItemValueFromID(securityService ? F::SecurityAccount : F::Account);
    const QString givenAtLogin = m_options.loginFields.GetItemValueFromID(F::Account);
    if (account.isEmpty() || (account != customer.Account() && account != givenAtLogin))
        return Refuse("帐号与登录的帐号不符");
    if (request.GetItemValueFromID(F::TradePassword) != customer.tradePassword)
        return Refuse("交易密码错误");
    if (!IsProven(visitor, sessionId) && id != StructId::SecurityInfo)
        return Refuse("尚未通过安全认证");
    FundAccount* fundAccount = NamedFundAccount(customer, request.GetItemValueFromID(F::FundAccount));
    if (!fundAccount)
        return Refuse("资金帐号与登录的帐号不符");

    Books(customer, m_exchanges).CatchUp();
    return Dispatch(id, securityService,
                    {request, customer, *fundAccount, m_exchanges, m_options, sessionId, m_lastContract});
}

CWtCommon BackOffice::Dispatch(StructId id, bool securityService, const Call& call) const
{
    const int position = call.in.Int(F::Position);
    // A line's cursor serves only the request that follows its page.
    const std::optional<list_cursor> cursor = TakeCursor(call.sessionId);
    if (const auto script = m_scripts.find(id); script != m_scripts.end())
        return Page(script->second(call.in), position);
    const Service* service = FindService(id, securityService);
    if (!service)
        return Refuse("模拟交易中心不办理此项业务");
    if (service->delivery == Service::Cursor) {
        const int next = cursor && cursor->list == id ? cursor->next : 0;
        const CWtCommon whole = service->serve(call);
        CWtCommon page = Page(whole, next);
        if (page.Succeeded() && next + page.GetLineCount() < whole.GetLineCount())
            m_cursors[call.sessionId] = {id, next + page.GetLineCount()};
        return page;
    }
    return service->delivery == Service::Paged ? Page(service->serve(call), position) : service->serve(call);
}

std::optional<BackOffice::list_cursor> BackOffice::TakeCursor(uint32_t sessionId) const
{
    const auto cursor = m_cursors.find(sessionId);
    if (cursor == m_cursors.end())
        return std::nullopt;
    const list_cursor taken = cursor->second;
    m_cursors.erase(cursor);
    return taken;
}

CWtCommon BackOffice::Page(const CWtCommon& whole, int position) const
{
    if (!whole.Succeeded())
        return whole;
    CWtCommon page;
    page.SetTotalReturn(whole.GetTotalReturn());
    int next = std::max(position, 0);
    for (qsizetype size = 0; next < whole.GetLineCount() && page.GetLineCount() < m_options.pageLines; ++next) {
        const WtLine& line = whole.Lines()[size_t(next)];
        size += line.EncodedSize();
        if (size > kMaxPageSize)
            break;
        page.AddLine(line);
    }
    if (m_options.askBeforeNextPage && next < whole.GetLineCount())
        page.SetReturnNo(CWtCommon::kMoreLines);
    return page;
}

void BackOffice::CatchUp()
{
    for (Customer& customer : m_customers)
        Books(customer, m_exchanges).CatchUp();
}

} // namespace practice::centre
