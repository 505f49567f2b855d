#include "terminal/app/connection/connection_keeper.h"

#include "platform/wait.h"
#include "terminal/app/connection/market_reload.h"
#include "terminal/controls/pickers/notice_dialogs.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/login/connect_dialog.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/main_window.h"

namespace {

using namespace std::chrono_literals;

// After the first, second and third failure. Without HintSwitch the third is the last, and the user is not told.
constexpr std::chrono::seconds kPauses[] = {5s, 20s, 20s};
constexpr auto kInitialisingPause = 5min;

// Differs once a login has replaced the code tables.
QByteArray VersionOfCodeTables()
{
    QByteArray version;
    for (const int market : {MARKET_SZ, MARKET_SH})
        version += BytesOf(ReadCodeTableHeader(market).value_or(code_table_header{})).toByteArray();
    return version;
}

void AnnounceConnection()
{
    emit FrameEvents::Instance().ConnectionChanged();
}

} // namespace

CConnectionKeeper::CConnectionKeeper(QWidget& frame)
    : QObject(&frame), m_frame(frame), m_startedOffline(g_offlineMode), m_listsInUse(VersionOfCodeTables())
{
    g_sessionFrame = this;
    for (const int message : {UM_CONNECTION_CLOSED, UM_SOCKET_CONNECTED, UM_SERVER_INITIALISING})
        g_frameMessageHandlers[message] = std::bind_front(&CConnectionKeeper::ProcessMsg, this, message);
}

CConnectionKeeper::~CConnectionKeeper()
{
    g_sessionFrame = nullptr;
    m_ds.Stop();
}

void CConnectionKeeper::RegisterCommands(CommandRegistry& commands)
{
    commands.Add(
        {.id = CMD_CONNECT_SERVER,
         .text = "连接行情主站",
         .icon = "connect",
         .action = {[this] { OnConnectServer(); }, [] { return !g_isOnline || g_connectConfig.canUsedConnectEver; }}});
    commands.Add({.id = CMD_DISCONNECT_SERVER,
                  .text = "断开行情主站",
                  .action = {[this] { OnDisconnectServer(); },
                             [this] { return g_isOnline || m_attempt || m_nextAttempt.IsActive(); }}});
}

MsgResult CConnectionKeeper::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_QUOTE_DISCONNECTED: OnQuoteDisconnected(); return 1;
    case UM_SERVER_INITIALISING: OnServerInitialising(); return 1;
    case UM_SOCKET_CONNECTED: return m_ds.ProcessMsg(message, wParam, lParam);
    case UM_CONNECTION_CLOSED:
        AnnounceConnection();
        lParam == kReconnectSilently ? ReconnectSilently() : m_ds.KeepTrying();
        return 1;
    default: return 0;
    }
}

void CConnectionKeeper::OnConnectServer()
{
    StopReconnecting();
    if (RunConnectDialog(ConnectMode::Relogin, &m_frame) == ConnectResult::Online) {
        m_listsInUse = VersionOfCodeTables();
        ReloadMarketData();
    }
    AnnounceConnection();
}

void CConnectionKeeper::OnDisconnectServer()
{
    StopReconnecting();
    g_quoteConn->Disconnect();
}

// The views keep what they show.
void CConnectionKeeper::OnQuoteDisconnected()
{
    m_ds.Stop();
    g_dsConn->Disconnect();
    g_isOnline = g_dsOnline = false;
    AnnounceConnection();
}

void CConnectionKeeper::OnServerInitialising()
{
    ResetSilentRetries();
    emit ConnectingTextChanged("主站初始化中...");
    m_nextAttempt.Start(kInitialisingPause, [this] { ReconnectSilently(); });
}

void CConnectionKeeper::ReconnectSilently()
{
    if (g_connectDlg) // a login is under way
        return;
    m_nextAttempt.Stop();
    emit ConnectingTextChanged("正在重连...");
    m_attempt = std::make_unique<CLoginSequence>();
    m_attempt->BeSilent();
    connect(m_attempt.get(), &CLoginSequence::Ended, this, &CConnectionKeeper::OnAttemptEnded, Qt::QueuedConnection);
    m_attempt->Start();
}

void CConnectionKeeper::OnAttemptEnded(LoginOutcome outcome)
{
    if (!std::exchange(m_attempt, nullptr))
        return;
    if (outcome != LoginOutcome::Online || !g_quoteConn->IsConnected())
        return RetryOrGiveUp();
    StopReconnecting();
    if (!g_dsOnline)
        m_ds.KeepTrying();
    AnnounceConnection();
    if (const QByteArray lists = VersionOfCodeTables(); std::exchange(m_listsInUse, lists) == lists)
        return ReloadViews();

    // Whoever is further up the stack may hold records of the old table.
    ClosePopups();
    QTimer::singleShot(0, this, [this] {
        RunWhenNotWaiting([alive = QPointer(this)] {
            if (alive)
                ReloadMarketData();
        });
    });
}

void CConnectionKeeper::RetryOrGiveUp()
{
    const bool hints = g_connectConfig.hintSwitch;
    if (m_failures < std::ssize(kPauses) - (hints ? 0 : 1))
        return m_nextAttempt.Start(kPauses[m_failures++], [this] { ReconnectSilently(); });
    StopReconnecting();
    if (hints && HowShown() != Showing::Hidden)
        ShowMessageBox("行情连接被断开,进入脱机运行状态!", PromptIcon::Information);
}

void CConnectionKeeper::StopReconnecting()
{
    m_attempt.reset();
    m_nextAttempt.Stop();
    ResetSilentRetries();
    emit ConnectingTextChanged({});
}

SessionFrame::Showing CConnectionKeeper::HowShown() const
{
    return !m_frame.isVisible() ? Showing::Hidden : m_frame.isMinimized() ? Showing::Minimised : Showing::Normal;
}

void CConnectionKeeper::ShowWaitNotice(const QString& text, int seconds)
{
    CWaitDlg(text, seconds, &m_frame).exec();
}

SessionFrame::ReconnectChoice CConnectionKeeper::AskToReconnect(const QString& text, const QString& checkText,
                                                                bool checked)
{
    CNoticeTextDlg question(text, checkText, checked, &m_frame);
    return {question.exec() == QDialog::Accepted, question.IsChecked()};
}

void CConnectionKeeper::ClosePopups()
{
    ::ClosePopups();
}

void CConnectionKeeper::PostConnectCommand()
{
    g_commands.Post(CMD_CONNECT_SERVER);
}
