// The twenty accounts' connections to their trading centres.
//
//   Disconnected --Connect--> Connecting --> Connected --MarkLoggedIn--> LoggedIn
//        ^------------------------------- Close, from any state
//
// A line carries one request at a time. Nothing that was handed to a line is ever sent again.
#pragma once

#include "libs/proxy/proxy_settings.h"
#include "platform/clock_timer.h"
#include "trading/session/trade_account.h"
#include "trading/session/wire/packet.h"
#include "trading/session/wire/session_crypto.h"

#include <QPointer>

#include <array>
#include <deque>

class CTradeSocket;
struct trade_answer;

enum class RequestRole {
    Housekeeping, // login steps and keep-alives: no page waits for them
    Query,
    Instruction, // moves money or changes something: the user must hear when its answer is lost
};

struct request_head {
    PacketCode code{};
    uint16_t kind = 0;
    uint16_t tag = 0;
    RequestRole role = RequestRole::Housekeeping;
};

enum class LineFault { ConnectFailed, TimedOut, ClosedByPeer, Refused, Abandoned };

// The login that is working on a session hears everything from its line, in place of the pages.
class SessionLogin {
public:
    virtual void OnProxyReached() = 0;
    virtual void OnRelayReached() = 0;
    virtual void OnConnected() = 0;
    virtual void OnAnswer(const trade_answer& answer) = 0;
    // The session has been closed. Only ConnectFailed and Refused come with a text.
    virtual void OnLineFault(LineFault fault, const QString& text) = 0;

protected:
    ~SessionLogin() = default;
};

class CTradeSession;

// What a session cannot settle by itself goes to the code that keeps the lines, which the session does not include: it
// names no page, login or dialog. One watcher serves all twenty.
class SessionWatcher {
public:
    virtual void OnPacket(CTradeSession& session, const answer_packet& packet) = 0;
    // Only ConnectFailed and Refused come with a text. The session is still as it was when the fault came.
    virtual void OnLineFault(CTradeSession& session, LineFault fault, const QString& text) = 0;
    // The reconnect interval after a lost line is over.
    virtual void OnReconnectDue(CTradeSession& session) = 0;
    // Every keep-alive interval while the line is up.
    virtual void OnKeepAliveDue(CTradeSession& session) = 0;

protected:
    ~SessionWatcher() = default;
};

// As hosts and pages number it.
enum class SessionState { Connected = 1, Disconnected = 2, Reconnecting = 4 };

// The bits of CTradeSession::JyStatus.
constexpr int kStatusLoggedIn = 1;
constexpr int kStatusLocked = 2;
constexpr int kStatusAnswerPending = 4;

class CTradeSession : public trade_account {
public:
    int Index() const;
    // The slot belongs to an account that has logged in, though its line may be down for now.
    bool IsInUse() const { return m_inUse; }
    bool IsConnected() const { return m_line == Line::Connected || m_line == Line::LoggedIn; }
    // Business requests can be sent.
    bool IsLoggedIn() const { return m_line == Line::LoggedIn; }
    SessionState State() const;
    int JyStatus() const;
    // Our public address as the relay reported it, in network order; else 0.
    uint32_t ClientIp() const;

    // Closes the line and tells nobody. The account stays.
    void Close();
    // Also forgets the account and its passwords, which frees the slot.
    void Reset();

    // No request is on the line or waiting for it.
    bool IsIdle() const { return m_requests.empty(); }
    bool HasRequest(RequestRole role) const;
    bool HasPageRequest() const;
    // Changes whenever the line is closed.
    uint64_t LineSerial() const { return m_lineSerial; }
    uint32_t NextSequence();
    // Sends now, or as soon as the line's earlier requests are answered. False when the line is down or the packet
    // cannot be built.
    bool SendRequest(const request_head& head, QByteArrayView prefix, QByteArray body);
    // Stops waiting for answers. One that still comes is delivered.
    void ForgetRequests();

    // For the login.
    void SetLogin(SessionLogin* login) { m_login = login; }
    SessionLogin* Login() const { return m_login; }
    void Connect(const host_address& host);
    CSessionCrypto& Crypto() { return m_crypto; }
    void MarkLoggedIn();

    // For the code that watches over the line, which sets itself once before any line opens.
    static void SetWatcher(SessionWatcher* watcher) { s_watcher = watcher; }
    void ReconnectLater();
    void CompleteRequest(uint16_t kind, uint16_t tag);

private:
    enum class Line { Disconnected, Connecting, Connected, LoggedIn };

    struct Request {
        request_head head;
        QByteArray packet;
    };

    void OnConnected();
    void SendFirstRequest();
    void StartAnswerTimer();
    void ScheduleKeepAlive();

    static inline SessionWatcher* s_watcher = nullptr;
    Line m_line = Line::Disconnected;
    uint64_t m_lineSerial = 0;
    bool m_inUse = false;
    SessionLogin* m_login = nullptr;
    QPointer<CTradeSocket> m_socket;
    CSessionCrypto m_crypto;
    uint32_t m_sequence = 0;
    std::deque<Request> m_requests; // the first is on the line
    ClockTimer m_answerTimer;
    ClockTimer m_keepAliveTimer;
    ClockTimer m_reconnectTimer;
};

constexpr int kMaxAccounts = 20;

extern std::array<CTradeSession, kMaxAccounts> g_sessions;
// The account that the user works with. SelectAccount changes it.
inline int g_nKhhIndex = 0;
// Only unlocking, and leaving the trading system, clear it.
inline bool g_tradingLocked = false;
// The centre allows no second account.
inline bool g_singleAccountOnly = false;
// The pages take their form for a credit account.
inline bool g_creditPages = false;
// From the last login, for the main window to show.
inline std::optional<trade_notice> g_urgentNotice;

CTradeSession& CurrentSession();
CTradeSession& MainSession();
// `fundAccount` is one of the account's furtherAccounts; empty keeps the one chosen before.
void SelectAccount(int index, const QString& fundAccount = {});

int LoggedInCount();
// Nothing when all twenty are in use.
std::optional<int> FindFreeSlot();
bool IsAccountOpen(const QString& account);

// For leaving the trading system. A request that is waiting for its turn gives up, and a login ends as cancelled.
void CloseAllSessions();
