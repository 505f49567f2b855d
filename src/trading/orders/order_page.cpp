#include "trading/orders/order_page.h"

#include "trading/orders/positions.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/account_combos.h"
#include "trading/session/environment.h"
#include "trading/session/host_api.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QPointer>

COrderPage::COrderPage(PageId id) : CTradeView(id)
{
    m_refresh.callOnTimeout(this, [this] {
        if (CurrentSession().IsLoggedIn() && !g_tradingLocked && MayRefresh())
            Ask(OrderQuestion::QuoteRefresh, QuotedSide());
    });
}

MsgResult COrderPage::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED:
    case UM_RESET_INPUT: Activate(); return 1;
    case UM_PAGE_REFRESH: Ask(OrderQuestion::Positions); return 1;
    case UM_ANSWER_ARRIVED: OnAnswerArrived(); return 1;
    case UM_HOLDERS_LOADED: OnHoldersLoaded(); return 1;
    case UM_REQUEST_ENDED:
        OnRequestEnded();
        DescribeAgainOnNewLine();
        if (wParam == kLineRestored)
            AskLostMaximums();
        return 1;
    case HOST_PUSH_QUOTE:
        if (const std::optional<order_quote> quote = PushedQuoteOf(CodeOf(QuotedSide()), wParam, lParam)) {
            ApplyOrderQuote(*quote);
            m_refresh.start(); // while the host pushes, the centre is not asked
        }
        return 1;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

void COrderPage::Ask(OrderQuestion what, int side)
{
    if (what == OrderQuestion::Quote)
        m_describedCodes.at(side).clear();
    m_wanted.insert({what, side});
    UpdateReadiness();
}

bool COrderPage::IsDescribed(int side) const
{
    return !CodeOf(side).isEmpty() && m_describedCodes.at(side) == CodeOf(side);
}

// The page hears of each new line of its account as the end of its request.
void COrderPage::DescribeAgainOnNewLine()
{
    const QPointer self(this);
    for (int side = 0; self && side < int(m_describedCodes.size()); ++side)
        if (CurrentSession().IsLoggedIn() && MayAsk() && !CodeOf(side).isEmpty() && !IsDescribed(side) &&
            !IsPending(OrderQuestion::Quote))
            AskAboutCodeAgain(side);
}

void COrderPage::AskLostMaximums()
{
    if (!CurrentSession().IsLoggedIn() || !MayAsk())
        return;
    for (const int side : std::exchange(m_lostMaximums, {}))
        if (!CodeOf(side).isEmpty())
            Ask(OrderQuestion::Maximum, side);
}

bool COrderPage::IsPending(OrderQuestion what) const
{
    return (m_asked && m_asked->what == what) ||
           std::ranges::any_of(m_wanted, [&](const question& wanted) { return wanted.what == what; });
}

void COrderPage::DropCodeQuestions()
{
    std::erase_if(m_wanted, [](const question& wanted) { return wanted.what != OrderQuestion::Positions; });
    m_lostMaximums.clear();
}

void COrderPage::DropQuestions()
{
    if (m_asked && m_asked->what == OrderQuestion::Maximum)
        m_lostMaximums.insert(m_asked->side);
    for (const question& wanted : m_wanted)
        if (wanted.what == OrderQuestion::Maximum)
            m_lostMaximums.insert(wanted.side);
    m_wanted.clear();
    m_asked.reset();
    m_positions.Stop();
}

void COrderPage::UpdateReadiness()
{
    m_loadingCode &=
        IsPending(OrderQuestion::Quote) || IsPending(OrderQuestion::Holding) || IsPending(OrderQuestion::Maximum);
    EndRequest(*this, !m_loadingCode && IsSettled());
    if (!m_wanted.empty())
        QMetaObject::invokeMethod(this, &COrderPage::AskNext, Qt::QueuedConnection);
}

void COrderPage::FinishOrder(COrderSender::Outcome outcome, QWidget& quantity, QWidget& code)
{
    using enum COrderSender::Outcome;
    if (outcome == Accepted && g_tradeSettings.cleanAfterOrder)
        ResetInput(false, true);
    else
        (outcome == Unsent ? quantity : code).setFocus();
    if (outcome == Accepted || outcome == PartlyAccepted)
        Ask(OrderQuestion::Positions);
    else
        UpdateReadiness();
}

bool COrderPage::SendPositionsQuery(const shareholder& holder, StructId id)
{
    return FetchPositions(m_positions, holder, Tag(), id);
}

void COrderPage::AskNext()
{
    if (m_asked || m_wanted.empty() || !MayAsk())
        return;
    // A pop-up is open, and would get the answer.
    if (g_answerTargetWnd != this) {
        DropQuestions();
        return UpdateReadiness();
    }
    auto next = m_wanted.begin();
    if (m_holdingFirst && next->what == OrderQuestion::Quote) {
        const auto holding = std::ranges::find(m_wanted, OrderQuestion::Holding, &question::what);
        next = holding != m_wanted.end() ? holding : next;
    }
    const question asked = m_wanted.extract(next).value();
    m_asked = asked;
    m_askedCode = CodeOf(asked.side);
    const QPointer self(this);
    if (SendQuestion(asked) || !self)
        return;
    m_refresh.stop();
    DropQuestions();
    UpdateReadiness();
    OnQuestionUnsent(asked);
}

void COrderPage::OnAnswerArrived()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer)
        return;
    if (answer->kind == OrderAnswerKind())
        return OnOrderAnswer(*answer);
    if (answer->kind == kQueryKind) {
        if (!StorePositions(m_positions, *answer))
            return;
        m_asked.reset();
        return OnPositionsStored();
    }
    const std::optional<question> asked = std::exchange(m_asked, std::nullopt);
    if (!asked || m_askedCode.isEmpty() || m_askedCode != CodeOf(asked->side))
        return UpdateReadiness();
    if (asked->what == OrderQuestion::Quote || asked->what == OrderQuestion::QuoteRefresh)
        for (int side = 0; side < int(m_describedCodes.size()); ++side)
            if (CodeOf(side) == m_askedCode)
                m_describedCodes.at(side) = m_askedCode;
    const QPointer self(this);
    ShowAnswer(*asked, *answer);
    if (!self)
        return;
    UpdateReadiness();
}

void COrderPage::OpenWithHolders(QComboBox& holders)
{
    ResetInput(false, true);
    FetchHolderList();
    FillHolderCombo(holders);
}

bool COrderPage::AskPositionsUnlessHeld()
{
    if (!HasCurrentPositions()) {
        Ask(OrderQuestion::Positions);
        return false;
    }
    UpdateReadiness();
    return true;
}
