// One TCP line to a server, directly or through the proxy and the relay, that delivers whole answer packets.
#pragma once

#include "libs/proxy/route_connector.h"
#include "trading/session/wire/packet.h"

#include <QObject>

// Every signal comes from the event loop, one packet at a time and in order, also while a slot waits or has a dialog
// open. Any slot may delete the socket, which closes the line and drops what has not been delivered.
class CTradeSocket : public QObject {
    Q_OBJECT

public:
    explicit CTradeSocket(QObject* parent = nullptr);

    // Once. It ends in Connected or ConnectFailed.
    void ConnectThroughProxy(const proxy_settings& proxy, const RouteDialect& dialect, const host_address& target);
    bool IsConnected() const { return m_socket != nullptr; }
    // As the relay reported it, in network order; else 0.
    uint32_t ClientIp() const;

    // False when the line is down.
    bool SendAll(const QByteArray& bytes);

signals:
    void ProxyReached();
    void RelayReached();
    void Connected();
    void ConnectFailed(const QString& text);
    void PacketArrived(const answer_packet& packet);
    // By the peer, after its last packet.
    void Closed();

private:
    void OnConnect();
    void OnReceive();
    void ScheduleDelivery();
    void DeliverNext();

    CRouteConnector m_connector;
    SocketPtr m_socket;
    AnswerFramer m_framer;
    bool m_peerClosed = false;
};
