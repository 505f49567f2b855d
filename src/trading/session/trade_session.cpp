#include "trading/session/trade_session.h"

#include "trading/session/settings/host_list.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/wire/trade_socket.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

namespace {

constexpr auto kLoginTimeout = 16s;
constexpr auto kKeepAliveInterval = 40s;

} // namespace

std::array<CTradeSession, kMaxAccounts> g_sessions;

int CTradeSession::Index() const
{
    return int(this - g_sessions.data());
}

SessionState CTradeSession::State() const
{
    if (m_inUse && m_login)
        return SessionState::Reconnecting;
    return IsConnected() ? SessionState::Connected : SessionState::Disconnected;
}

int CTradeSession::JyStatus() const
{
    return (IsLoggedIn() ? kStatusLoggedIn : 0) | (g_tradingLocked && Index() == 0 ? kStatusLocked : 0) |
           (IsIdle() ? 0 : kStatusAnswerPending);
}

uint32_t CTradeSession::ClientIp() const
{
    return m_socket ? m_socket->ClientIp() : 0;
}

void CTradeSession::Close()
{
    delete m_socket;
    m_line = Line::Disconnected;
    ++m_lineSerial;
    m_crypto = {};
    m_keepAliveTimer.Stop();
    m_reconnectTimer.Stop();
    ForgetRequests();
}

void CTradeSession::Reset()
{
    SessionLogin* login = std::exchange(m_login, nullptr);
    Close();
    static_cast<trade_account&>(*this) = {};
    m_inUse = false;
    m_sequence = 0;
    if (login)
        login->OnLineFault(LineFault::Abandoned, {});
}

bool CTradeSession::HasRequest(RequestRole role) const
{
    return std::ranges::any_of(m_requests, [=](const Request& request) { return request.head.role == role; });
}

bool CTradeSession::HasPageRequest() const
{
    return !m_login && (HasRequest(RequestRole::Query) || HasRequest(RequestRole::Instruction));
}

uint32_t CTradeSession::NextSequence()
{
    if (++m_sequence == UINT32_MAX)
        m_sequence = 0;
    return m_sequence;
}

bool CTradeSession::SendRequest(const request_head& head, QByteArrayView prefix, QByteArray body)
{
    trade_packet_head packetHead{
        .kind = head.kind, .tag = head.tag, .plainLength = uint16_t(body.size()), .code = head.code};
    std::optional<QByteArray> sent = std::move(body);
    if (IsEnciphered(head.code)) {
        packetHead.flags |= kEncipheredFlag;
        sent = m_crypto.EncryptPacket(std::move(*sent));
    }
    const std::optional<QByteArray> packet = sent ? BuildPacket(packetHead, prefix, *sent) : std::nullopt;
    if (!packet || !IsConnected())
        return false;

    m_requests.push_back({head, *packet});
    if (m_requests.size() == 1)
        SendFirstRequest();
    return true;
}

void CTradeSession::ForgetRequests()
{
    m_requests.clear();
    m_answerTimer.Stop();
    for (ListState* state : {&holders.state, &banks.state, &extras.state})
        if (*state == ListState::Loading)
            *state = ListState::NotLoaded;
}

void CTradeSession::Connect(const host_address& host)
{
    Q_ASSERT(m_login && s_watcher);
    Close();
    m_line = Line::Connecting;
    m_socket = new CTradeSocket(qApp);
    QObject::connect(m_socket, &CTradeSocket::ProxyReached, [this] { m_login->OnProxyReached(); });
    QObject::connect(m_socket, &CTradeSocket::RelayReached, [this] { m_login->OnRelayReached(); });
    QObject::connect(m_socket, &CTradeSocket::Connected, [this] { OnConnected(); });
    QObject::connect(m_socket, &CTradeSocket::PacketArrived,
                     [this](const answer_packet& packet) { s_watcher->OnPacket(*this, packet); });
    QObject::connect(m_socket, &CTradeSocket::ConnectFailed,
                     [this](const QString& text) { s_watcher->OnLineFault(*this, LineFault::ConnectFailed, text); });
    QObject::connect(m_socket, &CTradeSocket::Closed,
                     [this] { s_watcher->OnLineFault(*this, LineFault::ClosedByPeer, {}); });
    m_socket->ConnectThroughProxy(g_tradeProxy, kTradeRoute, host);
    StartAnswerTimer();
}

void CTradeSession::MarkLoggedIn()
{
    m_line = Line::LoggedIn;
    m_inUse = true;
}

void CTradeSession::ReconnectLater()
{
    m_reconnectTimer.Start(g_serverOptions.reconnectInterval, [this] { s_watcher->OnReconnectDue(*this); });
}

void CTradeSession::CompleteRequest(uint16_t kind, uint16_t tag)
{
    if (IsIdle() || m_requests.front().head.kind != kind || m_requests.front().head.tag != tag)
        return;
    m_requests.pop_front();
    m_answerTimer.Stop();
    if (!IsIdle())
        SendFirstRequest();
}

void CTradeSession::OnConnected()
{
    m_line = Line::Connected;
    m_answerTimer.Stop();
    ScheduleKeepAlive();
    m_login->OnConnected();
}

void CTradeSession::SendFirstRequest()
{
    // A line that is already down says so next, and that ends the request.
    m_socket->SendAll(std::exchange(m_requests.front().packet, {}));
    StartAnswerTimer();
}

void CTradeSession::StartAnswerTimer()
{
    m_answerTimer.Start(m_login ? kLoginTimeout : g_tradeSettings.answerTimeout,
                        [this] { s_watcher->OnLineFault(*this, LineFault::TimedOut, {}); });
}

void CTradeSession::ScheduleKeepAlive()
{
    m_keepAliveTimer.Start(kKeepAliveInterval, [this] {
        ScheduleKeepAlive();
        s_watcher->OnKeepAliveDue(*this);
    });
}

CTradeSession& CurrentSession()
{
    return g_sessions[g_nKhhIndex];
}

CTradeSession& MainSession()
{
    return g_sessions.front();
}

void SelectAccount(int index, const QString& fundAccount)
{
    g_nKhhIndex = index >= 0 && index < kMaxAccounts ? index : 0;
    if (!fundAccount.isEmpty())
        CurrentSession().fundAccount = fundAccount;
    g_creditPages = CurrentSession().creditAccount;
}

int LoggedInCount()
{
    return int(std::ranges::count_if(g_sessions, &CTradeSession::IsInUse));
}

std::optional<int> FindFreeSlot()
{
    const auto free = std::ranges::find(g_sessions, false, &CTradeSession::IsInUse);
    return free == g_sessions.end() ? std::nullopt : std::optional(free->Index());
}

bool IsAccountOpen(const QString& account)
{
    return std::ranges::any_of(
        g_sessions, [&](const CTradeSession& session) { return session.IsInUse() && session.account == account; });
}

void CloseAllSessions()
{
    for (CTradeSession& session : g_sessions)
        session.Reset();
    g_nKhhIndex = 0;
    g_tradingLocked = false;
    g_urgentNotice.reset();
}
