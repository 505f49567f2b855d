// The line to one quote server. It reports by messages:
//
//   UM_SOCKET_CONNECTED    wParam 1 when requests may follow, 0 with the reason in GetStatus(); lParam the channel
//   UM_HQ_ANSWER           wParam the channel. Answer() holds it until the handler returns; the next one waits.
//                          A damaged answer (cut, garbled, or beyond kMaxAnswerBody) comes too, with an empty body:
//                          IsAnswerDamaged() tells it from an empty answer, so that its request ends as a failure
//   UM_PUSH_DATA           lParam the address of the pushed data, which is the body of Answer() from its fifth byte
//   UM_CONNECTION_CLOSED   the server ended the line; see connection_loss.h
#pragma once

#include "libs/proxy/route_connector.h"
#include "terminal/quote_session/transport/answer_framer.h"
#include "terminal/quote_session/transport/request_queue.h"
#include "terminal/quote_session/transport/session_state.h"

#include <memory>

class CQuoteConnection : public QObject {
public:
    static constexpr uint16_t kDefaultPort = 7709;

    explicit CQuoteConnection(QuoteChannel channel);
    ~CQuoteConnection() override;

    void SetHost(const QString& host, uint16_t port) { m_server = {host, port}; }
    QString GetHost() const { return m_server.host; }
    uint16_t GetPort() const { return m_server.port; }
    QString GetStatus() const { return m_status; }

    // Starts connecting by the route of g_proxySettings, in place of an attempt under way. Nothing when connected.
    void Connect();
    // Also ends an attempt. No answer and no message of the old line comes afterwards.
    void Disconnect();
    bool IsConnected() const { return m_line != nullptr; }

    // Under the stamp of session_state.h. False when not connected, or when the flow control refuses.
    bool SendRequest(QByteArrayView body);
    int GetQueueLength() const { return m_requests.Length(); }
    // Drops the requests that still wait in the queue.
    void ResetSendQueue() { m_requests.DropWaiting(); }
    // For a grid view that restarts its refresh. The request held back for a grid is released by the connection itself.
    void ResetGridRequests() { m_requests.ForgetGridRequests(); }

    const QuoteAnswer& Answer() const { return m_answer; }
    // Updates the flow control, makes the packet the current answer and hands it to g_answerWnd.
    void Deliver(QuoteAnswer answer);

private:
    struct Line;

    void OnRouteOpen();
    void ReportConnect(bool connected);
    void Receive();

    QuoteChannel m_channel;
    host_address m_server{{}, kDefaultPort};
    QString m_status = "就绪";
    CRouteConnector m_connector;
    std::unique_ptr<Line> m_line;
    CRequestQueue m_requests;
    QuoteAnswer m_answer;
};

// Set while a CQuoteSession lives.
inline CQuoteConnection* g_quoteConn = nullptr;
inline CQuoteConnection* g_dsConn = nullptr;

// The header of the answer being handled, by the wParam of the connection's UM_HQ_ANSWER.
inline answer_header GetAnswerHeader(QuoteChannel channel)
{
    return (channel == QuoteChannel::Quote ? g_quoteConn : g_dsConn)->Answer().header;
}

// Whether the answer being handled failed on the way, and has no body to read.
inline bool IsAnswerDamaged(QuoteChannel channel)
{
    return (channel == QuoteChannel::Quote ? g_quoteConn : g_dsConn)->Answer().damaged;
}
