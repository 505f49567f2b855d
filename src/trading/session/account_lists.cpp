#include "trading/session/account_lists.h"

#include "trading/session/message_box.h"
#include "trading/session/messages.h"
#include "trading/session/reconnection.h"
#include "trading/session/trade_request.h"
#include "trading/session/window_link.h"

#include <ranges>

namespace {

constexpr size_t kMaxBanks = 30;
constexpr size_t kMaxHoldersOfPage = 200;

// Sends one request of a list, and keeps the list's state true.
bool Fetch(CTradeSession& session, ListState& state, const TradeRequest& request)
{
    const bool sent = request.SendOn(session);
    state = sent ? ListState::Loading : ListState::NotLoaded;
    return sent;
}

bool FetchPage(CTradeSession& session, ListState& state, StructId id, uint16_t tag, qsizetype position)
{
    return Fetch(session, state, TradeRequest::Query(id, kListKind, tag).Set(FieldId::Position, position));
}

// The first login fetches the lists itself; a re-login has them already.
bool IsLineUsable(CTradeSession& session)
{
    if (session.IsInUse() && !session.IsLoggedIn()) {
        ReconnectAccount(session.Index());
        return false;
    }
    return true;
}

holder_entry ReadHolder(const WtLine& line)
{
    return {.name = LeftGbk(line.GetItemValueFromID(FieldId::HolderName), 48),
            .code = LeftGbk(line.GetItemValueFromID(FieldId::HolderCode), 11),
            .type = AccountType(line.Int(FieldId::AccountType)),
            .designation = line.Int(FieldId::DesignationStatus),
            .fundAccount = LeftGbk(line.GetItemValueFromID(FieldId::FundAccount), 16),
            .seat = LeftGbk(line.GetItemValueFromID(FieldId::Seat), 12)};
}

bank_entry ReadBank(const WtLine& line)
{
    const auto orNone = [&](FieldId id) { return line.GetItemValueFromID(id).isEmpty() ? -1 : line.Int(id); };
    return {.code = LeftGbk(line.GetItemValueFromID(FieldId::BankCode), 28),
            .name = LeftGbk(line.GetItemValueFromID(FieldId::BankName), 28),
            .transferInPasswordMode = line.Int(FieldId::TransferInPasswordMode),
            .transferOutPasswordMode = line.Int(FieldId::TransferOutPasswordMode),
            .option = orNone(FieldId::BankOption),
            .balancePasswordMode = orNone(FieldId::BalancePasswordMode)};
}

// Of each type the holder that the user logged in with, else the first. The one of the type that the user logged in
// with becomes current; after a login by fund account or customer number, Shanghai's A-share holder, else the first.
void ChooseDefaultHolders(holder_list& holders, const login_credentials& login)
{
    std::map<AccountType, int> chosen;
    const auto loggedInWith = [&](int index) {
        return holders.entries[index].type == login.type && holders.entries[index].code.contains(login.account);
    };
    for (int i = 0; i < std::ssize(holders.entries); ++i) {
        if (!IsShareholderType(holders.entries[i].type))
            continue;
        int& index = chosen.try_emplace(holders.entries[i].type, i).first->second;
        if (loggedInWith(i) && !loggedInWith(index))
            index = i;
    }
    holders.defaults.clear();
    for (const auto& [type, index] : chosen)
        holders.defaults[type] = holders.entries[index].code;
    if (chosen.empty())
        holders.current = 0;
    else if (const auto preferred = chosen.find(login.type); preferred != chosen.end())
        holders.current = preferred->second;
    else if (const auto shanghai = chosen.find(AccountType::ShanghaiA); shanghai != chosen.end())
        holders.current = shanghai->second;
    else
        holders.current = std::ranges::min(chosen | std::views::values);
}

void FailPageRequest(const QString& text)
{
    SendMsg(g_answerTargetWnd, UM_REQUEST_ENDED);
    TradeMessageBox(text);
    if (g_tradeWindow)
        g_tradeWindow->RestoreFocus();
}

void CompleteExtras(account_extras& extras)
{
    extras.state = ListState::Loaded;
    extras.accountOfCompany.clear();
    for (const CWtCommon& page : extras.pages)
        for (const WtLine& line : page.Lines())
            extras.accountOfCompany[line.GetItemValueFromID(FieldId::FundCompany)] =
                line.GetItemValueFromID(FieldId::CompanyAccount);
    if (const std::optional<int> row = std::exchange(extras.showAtRow, std::nullopt)) {
        PostMsg(g_answerTargetWnd, UM_SHOW_LIST, *row);
        PostMsg(g_answerTargetWnd, UM_REQUEST_ENDED);
    }
}

void StoreExtrasPage(CTradeSession& session, const trade_answer& answer)
{
    account_extras& extras = session.extras;
    const std::optional<CWtCommon> page = answer.Record(AnswerOf(StructId::AccountExtras));
    if (!page || !page->Succeeded()) {
        AbandonList(session, kAccountExtrasTag);
        return FailPageRequest(page ? page->GetErrmsg() : "创建字典数据错误!");
    }

    extras.pages.push_back(*page);
    qsizetype received = 0;
    for (const CWtCommon& stored : extras.pages)
        received += stored.GetLineCount();
    if (page->GetLineCount() == 0 || received >= extras.pages.front().GetTotalReturn())
        CompleteExtras(extras);
    else
        FetchPage(session, extras.state, StructId::AccountExtras, kAccountExtrasTag, received);
}

void TellPage(ListProgress progress, int message, MsgParam wParam, const QString& failure)
{
    if (progress == ListProgress::Complete)
        SendMsg(g_answerTargetWnd, message, wParam);
    else if (progress == ListProgress::Failed)
        FailPageRequest(failure);
}

} // namespace

bool holder_list::HasSeveralOfOneType() const
{
    return std::ranges::any_of(defaults, [this](const auto& holder) {
        return std::ranges::count(entries, holder.first, &holder_entry::type) > 1;
    });
}

bool RequestHolderList(CTradeSession& session)
{
    holder_list& holders = session.holders;
    if (holders.state == ListState::Loading)
        return true;
    holders.arriving.clear();
    return IsLineUsable(session) && FetchPage(session, holders.state, StructId::HolderList, kHolderListTag, 0);
}

bool RequestBankList(CTradeSession& session)
{
    if (session.banks.state == ListState::Loading)
        return true;
    const holder_entry holder = session.holders.Current();
    return IsLineUsable(session) && Fetch(session, session.banks.state,
                                          TradeRequest::Query(StructId::BankList, kListKind, kBankListTag)
                                              .Set(FieldId::AccountType, holder.type)
                                              .Set(FieldId::HolderCode, holder.code));
}

bool RequestAccountExtras(CTradeSession& session)
{
    account_extras& extras = session.extras;
    if (extras.state == ListState::Loading)
        return true;
    if (!IsLineUsable(session))
        return false;
    extras.pages.clear();
    return FetchPage(session, extras.state, StructId::AccountExtras, kAccountExtrasTag, 0);
}

ListProgress StoreHolderPage(CTradeSession& session, const trade_answer& answer)
{
    holder_list& holders = session.holders;
    holders.state = ListState::NotLoaded;
    const std::optional<CWtCommon> page = answer.Record(AnswerOf(StructId::HolderList));
    if (!page)
        return ListProgress::Failed;
    if (!page->Succeeded())
        return ListProgress::Complete;

    for (const WtLine& line : page->Lines() | std::views::take(kMaxHoldersOfPage))
        holders.arriving.push_back(ReadHolder(line));
    const qsizetype received = std::ssize(holders.arriving);
    if (page->GetLineCount() > 0 && received < page->GetTotalReturn())
        return FetchPage(session, holders.state, StructId::HolderList, kHolderListTag, received)
                   ? ListProgress::MoreToCome
                   : ListProgress::Failed;

    holders.entries = std::exchange(holders.arriving, {});
    holders.state = ListState::Loaded;
    ChooseDefaultHolders(holders, session.login);
    return ListProgress::Complete;
}

ListProgress StoreBankList(CTradeSession& session, const trade_answer& answer)
{
    session.banks.state = ListState::NotLoaded;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::BankList));
    if (!record)
        return ListProgress::Failed;
    if (record->Succeeded()) {
        session.banks = {ListState::Loaded};
        for (const WtLine& line : record->Lines() | std::views::take(kMaxBanks))
            session.banks.entries.push_back(ReadBank(line));
    }
    return ListProgress::Complete;
}

void HandleInternalAnswer(CTradeSession& session, const trade_answer& answer)
{
    switch (answer.tag) {
    case kHolderListTag: return TellPage(StoreHolderPage(session, answer), UM_HOLDERS_LOADED, 0, kHolderListFailedText);
    case kBankListTag: return TellPage(StoreBankList(session, answer), UM_BANKS_LOADED, 1, kBankListFailedText);
    case kAccountExtrasTag: return StoreExtrasPage(session, answer);
    }
}

void AbandonList(CTradeSession& session, uint16_t tag)
{
    switch (tag) {
    case kHolderListTag: session.holders.state = ListState::NotLoaded; break;
    case kBankListTag: session.banks.state = ListState::NotLoaded; break;
    case kAccountExtrasTag: session.extras = {.accountOfCompany = session.extras.accountOfCompany}; break;
    }
}
