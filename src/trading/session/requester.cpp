#include "trading/session/requester.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/wait.h"
#include "trading/session/environment.h"
#include "trading/session/files/trade_log.h"
#include "trading/session/message_box.h"
#include "trading/session/messages.h"
#include "trading/session/reconnection.h"
#include "trading/session/settings/trade_settings.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

namespace {

constexpr auto kThrottleWindow = 30s;
constexpr char kAwaitingFirstAnswer[] = "-1";
constexpr char kRestoringLineText[] = "连接已中断,正在重新连接…";

bool answerPending = false;

// Runs what was posted until now.
void DrainPostedEvents()
{
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    WaitUntil([reached] { return *reached; }, g_tradeSettings.answerTimeout);
}

} // namespace

bool CTradeRequester::Send(TradeRequest request)
{
    if (g_exitedFlag) {
        TradeMessageBox("您已经退出了交易系统,请点击右上角'交易'按钮重新登录!");
        return false;
    }
    CTradeSession& session = SyncAccount(request);
    if (!session.IsLoggedIn()) {
        ReconnectAccount(session.Index());
        if (request.Role() != RequestRole::Query || !session.Login() || m_held)
            return false;
        m_held = held_query{session.Index(), std::move(request)};
        if (g_tradeWindow)
            g_tradeWindow->ShowLineNotice(kRestoringLineText);
        return true;
    }
    return AcquireSendToken(session) && request.SendOn(session);
}

CTradeSession& CTradeRequester::SyncAccount(TradeRequest& request)
{
    CTradeSession& session = CurrentSession();
    request.ForFundAccount(session.AccountText());
    return session;
}

bool CTradeRequester::SendHeld(CTradeSession& session)
{
    if (!m_held || m_held->session != session.Index())
        return false;
    TradeRequest request = std::move(m_held->request);
    DropHeld();
    // Nothing waits before it: it took its turn when it was held.
    return session.IsLoggedIn() && session.IsIdle() && !IsSendTokenHeld() && request.SendOn(session);
}

void CTradeRequester::DropHeld(int session)
{
    if (!m_held || (session >= 0 && m_held->session != session))
        return;
    m_held.reset();
    if (g_tradeWindow)
        g_tradeWindow->ShowLineNotice({});
}

void CTradeRequester::DeliverAnswer(const trade_answer& answer)
{
    m_answer = answer;
    answerPending = true;
    SendMsg(g_answerTargetWnd, UM_ANSWER_ARRIVED);
    answerPending = false;
}

bool CTradeRequester::AcquireSendToken(const CTradeSession& session)
{
    // A request goes out on the line for which it was made, or not at all: by the time that there is another, the
    // slot may hold another account, and the user has been told that the line was lost.
    const uint64_t line = session.LineSerial();
    const auto lineLost = [&] { return session.LineSerial() != line; };
    const auto mayGo = [&] { return !IsSendTokenHeld() && session.IsIdle(); };

    WarnWhenTooFast();
    for (bool waited = false;;) {
        // The handler of the awaited answer may send a request of its own before the wait has unwound.
        while (!lineLost() && !mayGo()) {
            waited = true;
            if (!WaitUntil([&] { return lineLost() || mayGo(); }, g_tradeSettings.answerTimeout))
                return false;
        }
        if (lineLost())
            return false;
        if (!std::exchange(waited, false))
            return true;
        // The end of the request before may have been posted rather than sent, as a lost line's is: the page hears
        // of it before this request goes out, and then the turn is looked at again.
        DrainPostedEvents();
    }
}

void CTradeRequester::WarnWhenTooFast()
{
    if (g_serverOptions.requestLimit <= 0)
        return;
    const bool windowOver = !m_countStart || Clock::Ticks() - *m_countStart >= kThrottleWindow;
    const bool tooFast = !windowOver && ++m_requestCount > g_serverOptions.requestLimit && !g_batchRunning;
    if (windowOver || tooFast) {
        m_countStart = Clock::Ticks();
        m_requestCount = 0;
    }
    if (tooFast)
        TradeMessageBox("服务器忙,请不要操作过快! :)");
}

bool IsSendTokenHeld()
{
    return g_requester.IsHolding() || std::ranges::any_of(g_sessions, &CTradeSession::HasPageRequest);
}

bool IsRequestBusy()
{
    return g_batchRunning || IsSendTokenHeld();
}

bool IsAnswerPending()
{
    return answerPending;
}

void ReleaseSendTokens()
{
    g_requester.DropHeld();
    for (CTradeSession& session : g_sessions)
        if (session.HasPageRequest())
            session.ForgetRequests();
}

std::optional<trade_answer> ReadAnswerHead(uint16_t tag)
{
    answerPending = false;
    return g_requester.Answer().tag == tag ? std::optional(g_requester.Answer()) : std::nullopt;
}

void EndRequest(RequestingPage& page, bool ready)
{
    page.SetReady(ready);
    page.EnableActions(ready);
    answerPending = false;
}

void ArmAnswerWait()
{
    g_answerWaitText = g_edition == Edition::Wemb ? kAwaitingFirstAnswer : "";
}

void ClearAnswerWait()
{
    g_answerWaitText.clear();
}

QString PreviousContractNumber()
{
    return g_answerWaitText == kAwaitingFirstAnswer ? QString() : g_answerWaitText;
}

bool WaitForAnswer()
{
    const CTradeSession& session = CurrentSession();
    const auto answered = [] { return g_answerWaitText != kAwaitingFirstAnswer; };
    WaitUntil([&] { return answered() || !session.HasPageRequest(); }, g_tradeSettings.answerTimeout);
    return answered();
}

QString RequestStateText()
{
    return Format("g_AtomSend=%d\r\ng_AtomRecv=%d\r\ng_piOper=%d\r\ng_nKhhIndex=%d\r\nm_nJyStatus=%d\r\nm_nCS=%d",
                  IsSendTokenHeld(), IsAnswerPending(), g_batchRunning, g_nKhhIndex, CurrentSession().JyStatus(),
                  CurrentSession().State());
}

bool LogBusyClick(QEvent::Type type)
{
    const bool isClick =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (!isClick || !IsRequestBusy())
        return true;
    if (g_tradeSettings.writeLog)
        AppendToLogFile(TradeCacheDir() + "dead.log", "TestAtom\r\n" + RequestStateText());
    return false;
}
