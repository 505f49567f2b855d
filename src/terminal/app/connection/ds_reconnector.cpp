#include "terminal/app/connection/ds_reconnector.h"

#include "terminal/app/connection/market_reload.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/quote_session/login/login_state.h"
#include "terminal/quote_session/login/login_talk.h"
#include "terminal/workspace/frame_events.h"

namespace {

constexpr std::chrono::seconds kPause(20);

ReconnectState& State()
{
    return g_reconnectState[size_t(QuoteChannel::Ds)];
}

} // namespace

void CDsReconnector::KeepTrying()
{
    m_timer.Start(kPause, [this] { Connect(); });
}

void CDsReconnector::Stop()
{
    m_timer.Stop();
    State() = ReconnectState::None;
}

void CDsReconnector::Connect()
{
    if (!g_isOnline || g_dsOnline || !g_useDsMarkets || g_connectDlg)
        return Stop();
    KeepTrying();
    State() = ReconnectState::Connecting;
    g_dsConn->Disconnect();
    g_dsConn->ResetSendQueue();
    g_dsConn->Connect();
}

MsgResult CDsReconnector::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message == UM_HQ_ANSWER) {
        OnLoginAnswer();
    } else if (message == UM_SOCKET_CONNECTED) {
        State() = wParam ? ReconnectState::None : ReconnectState::Failed;
        m_owner.Stamp(int(LoginPurpose::DsLogin));
        g_quoteProtocol->RequestExtLogin(g_sessionUser, g_sessionPassword);
    }
    return 1;
}

void CDsReconnector::OnLoginAnswer()
{
    const std::optional<ds_login_answer> answer = g_quoteProtocol->ReadExtLoginAnswer();
    if (answer)
        Stop(); // a refusal will not change by asking again
    if (!answer || !answer->accepted)
        return g_dsConn->Disconnect();
    g_dsOnline = true;
    emit FrameEvents::Instance().ConnectionChanged();
    ReloadViews();
}
