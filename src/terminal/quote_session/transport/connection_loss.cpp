#include "terminal/quote_session/transport/connection_loss.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/sessions.h"
#include "terminal/quote_session/transport/session_state.h"

namespace {

constexpr int kInitialisingWaitSeconds = 300;

void ReportTurnedAway()
{
    SendMsg(g_connectDlg, UM_LOGIN_CONNECTION_FAILED);
    ShowMessageBox(
        "连接失败!可能原因:\n1.与主站端不匹配的客户端!\n2.网络故障,不能连接!\n3.主站端连接数已满,请选择另一主站.\n4.主站端太忙,请稍后再试.\n5.主站端不支持该客户端拨入.\n请检查通讯设置.",
        PromptIcon::Information);
    PostMsg(g_connectDlg, UM_LOGIN_TRY_NEXT_HOST);
}

void WaitForTodaysData(SessionFrame& frame)
{
    frame.DisconnectInformation();
    PostMsg(g_answerWnd, UM_SERVER_INITIALISING);
    if (frame.HowShown() != SessionFrame::Showing::Hidden)
        frame.ShowWaitNotice("行情连接被断开!\n原因:主站正在初始化今天数据,\n系统会过几分钟后自动重新进入,请稍等!",
                             kInitialisingWaitSeconds);
}

bool DecideToReconnect(SessionFrame& frame)
{
    if (!g_downloadingData && g_settings.useAutoConnect)
        return true;
    if (frame.HowShown() == SessionFrame::Showing::Hidden)
        return false;
    if (frame.CanWorkOffline()) {
        if (frame.HowShown() == SessionFrame::Showing::Normal)
            ShowMessageBox("行情连接被断开,进入脱机运行状态!", PromptIcon::Question);
        return false;
    }
    if (g_convertingData)
        return false;
    if (g_downloadingData) {
        ShowMessageBox("行情连接被断开,下载失败,请重新连接行情主站后进行下载!", PromptIcon::Question);
        return true;
    }
    const auto choice = frame.AskToReconnect("行情连接被断开,是否尝试重新连接主站?", "掉线不提示,在后台自动重连几次",
                                             g_settings.useAutoConnect);
    g_settings.useAutoConnect = choice.checked;
    return choice.reconnect;
}

void Reconnect(SessionFrame& frame)
{
    g_downloadingData = false;
    frame.ClosePopups();
    if (g_settings.useAutoConnect) {
        frame.ResetSilentRetries();
        PostMsg(g_answerWnd, UM_CONNECTION_CLOSED, 0, kReconnectSilently);
    } else {
        g_reconnectRequested = true;
        frame.PostConnectCommand();
    }
}

} // namespace

void OnConnectionLost(QuoteChannel channel)
{
    PostMsg(g_answerWnd, UM_CONNECTION_CLOSED, 0, kLineClosed);
    if (channel == QuoteChannel::Ds) {
        g_dsOnline = false;
        return;
    }
    g_reconnectState[size_t(channel)] = ReconnectState::None;

    // Later in a login, the message above is all it takes: the attempt fails, and the dialog stays.
    if (g_connectDlg && g_preLoginPhase)
        ReportTurnedAway();
    else if (g_connectDlg || !g_sessionFrame)
        return;
    else if (g_localDataStale && IsPreOpenTime())
        WaitForTodaysData(*g_sessionFrame);
    else if (DecideToReconnect(*g_sessionFrame) && g_sessionFrame) // the frame may close while a question is open
        Reconnect(*g_sessionFrame);
}
