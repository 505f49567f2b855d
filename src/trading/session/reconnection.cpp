#include "trading/session/reconnection.h"

#include "platform/format.h"
#include "trading/session/host_link.h"
#include "trading/session/login/login_requests.h"
#include "trading/session/login/login_sequence.h"
#include "trading/session/message_box.h"
#include "trading/session/messages.h"
#include "trading/session/requester.h"
#include "trading/session/window_link.h"

#include <QCoreApplication>

namespace {

// A quiet re-login that a user's request has joined meanwhile: its failure is told after all.
std::array<bool, kMaxAccounts> tellOnFailure{};

// From the event loop, so that no dialog opens in the middle of a change of state.
void TellLater(const QString& text, PromptIcon icon)
{
    QTimer::singleShot(0, qApp, [=] { TradeMessageBox(text, icon); });
}

// The page may be busy with another account's request, which goes on.
void EndPageRequest(const CTradeSession& session, MsgParam why = 0)
{
    if (session.Index() == g_nKhhIndex || session.HasPageRequest())
        PostMsg(g_answerTargetWnd, UM_REQUEST_ENDED, why);
}

void CloseLine(CTradeSession& session)
{
    EndPageRequest(session);
    if (session.HasRequest(RequestRole::Instruction))
        TellLater(Format("帐号 %s 与交易中心的连接已中断,刚才的请求没有收到应答.\r\n"
                         "该请求可能已被受理,系统不会自动重发,请先查询确认,避免重复操作!",
                         session.account),
                  PromptIcon::Warning);
    session.Close();
}

void OnReconnected(CTradeSession& session)
{
    // A query that waited for the line goes out on it; else the page hears that the line is there.
    if (!g_requester.SendHeld(session))
        EndPageRequest(session, kLineRestored);
    for (CTradeSession& other : g_sessions)
        if (other.IsLoggedIn() && other.IsIdle())
            SendKeepAlive(other);
    if (g_tradingShown && g_tradeWindow)
        g_tradeWindow->RestoreFocus();
    NotifyHost(HOST_TRADING_LOCKED);
}

} // namespace

void ReconnectAccount(int index, OnFailure onFailure)
{
    CTradeSession& session = g_sessions.at(index);
    if (session.IsInUse() && session.Login() && onFailure == OnFailure::TellUser)
        tellOnFailure.at(index) = true;
    if (!session.IsInUse() || session.Login())
        return;
    tellOnFailure.at(index) = onFailure == OnFailure::TellUser;
    if (session.IsConnected())
        CloseLine(session);

    auto* login = new CLoginSequence(index, LoginStyle::Relogin, qApp);
    QObject::connect(login, &CLoginSequence::Succeeded, [login, &session] {
        delete login;
        tellOnFailure.at(session.Index()) = false;
        OnReconnected(session);
    });
    QObject::connect(login, &CLoginSequence::Failed, [login, &session](const QString& text) {
        delete login;
        g_requester.DropHeld(session.Index());
        const bool tell = std::exchange(tellOnFailure.at(session.Index()), false);
        if (!session.IsInUse())
            return;
        if (tell)
            TellLater(text, PromptIcon::Information);
        DropConnection(session.Index());
    });
    login->Start({.credentials = session.login});
}

void DropConnection(int index)
{
    CTradeSession& session = g_sessions.at(index);
    CloseLine(session);
    session.ReconnectLater();
    NotifyHostNoConnection();
}

void HandleLineFault(CTradeSession& session, LineFault fault, const QString& text)
{
    if (SessionLogin* login = session.Login()) {
        session.Close();
        return login->OnLineFault(fault, text);
    }
    // Or the list that is still on the page would pass for the answer.
    if (text.isEmpty() && session.HasRequest(RequestRole::Query) && !session.HasRequest(RequestRole::Instruction))
        TellLater("交易中心没有应答,本次查询没有完成.\r\n系统会自动重新连接,请稍后再查询.", PromptIcon::Information);
    if (fault == LineFault::TimedOut)
        ReconnectAccount(session.Index(), OnFailure::KeepQuiet);
    else if (fault == LineFault::ClosedByPeer && session.Index() == g_nKhhIndex && g_tradingShown)
        // The centre closed the line of the account on show: the user hears at once when it cannot be reached
        // again, and is spared the wait for the next try when it can. A centre that dismissed him is not asked again.
        ReconnectAccount(session.Index(), OnFailure::TellUser);
    else
        DropConnection(session.Index());
}
