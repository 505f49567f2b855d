// Opens a TCP line to a server, directly or through the proxy and the relay, without ever blocking.
#pragma once

#include "libs/proxy/route_handshake.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <optional>

// Letting go of the socket closes it at once and silences it. That is safe inside one of its own signals.
struct SocketCloser {
    void operator()(QTcpSocket* socket) const;
};
using SocketPtr = std::unique_ptr<QTcpSocket, SocketCloser>;

// Each Start ends in one Connected or Failed, always from the event loop, unless it is cancelled or started anew.
// The slots of those two may do either, or delete the connector.
class CRouteConnector : public QObject {
    Q_OBJECT

public:
    explicit CRouteConnector(QObject* parent = nullptr);

    void Start(const proxy_settings& settings, const RouteDialect& dialect, const host_address& target);
    void Cancel();
    bool IsConnecting() const { return m_attempt != nullptr; }

    // After Connected: the line, on which the next byte is the server's.
    SocketPtr TakeSocket() { return std::move(m_socket); }
    // After Connected: our public address as the relay reported it, in host order; else 0.
    uint32_t ClientAddress() const { return m_handshake ? m_handshake->ClientAddress() : 0; }

signals:
    // For a status line: the talk with the proxy, or with the relay, begins.
    void ProxyReached();
    void RelayReached();

    void Connected();
    void Failed(const QString& text);

private:
    void ResolveThenConnect();
    void ConnectFirstHop();
    void OnFirstHopReached();
    void OnReply();
    void OnTimeout();
    void FailLine(QAbstractSocket::SocketError error);
    void Proceed();
    void EndAttempt();
    void Fail(const QString& text);

    std::optional<CRouteHandshake> m_handshake;
    std::unique_ptr<QObject> m_attempt; // the context of all that is pending, so deleting it cancels all
    SocketPtr m_socket;
    QTimer m_deadline;
    bool m_hasProxy = false;
    std::chrono::milliseconds m_connectTimeout{0};
    std::chrono::milliseconds m_replyTimeout{0};
};
