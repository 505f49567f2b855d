#include "trading/session/wire/trade_socket.h"

#include <QtEndian>

CTradeSocket::CTradeSocket(QObject* parent) : QObject(parent)
{
    connect(&m_connector, &CRouteConnector::ProxyReached, this, &CTradeSocket::ProxyReached, Qt::QueuedConnection);
    connect(&m_connector, &CRouteConnector::RelayReached, this, &CTradeSocket::RelayReached, Qt::QueuedConnection);
    connect(&m_connector, &CRouteConnector::Connected, this, &CTradeSocket::OnConnect, Qt::QueuedConnection);
    connect(&m_connector, &CRouteConnector::Failed, this, &CTradeSocket::ConnectFailed, Qt::QueuedConnection);
}

void CTradeSocket::ConnectThroughProxy(const proxy_settings& proxy, const RouteDialect& dialect,
                                       const host_address& target)
{
    m_connector.Start(proxy, dialect, target);
}

uint32_t CTradeSocket::ClientIp() const
{
    return qToBigEndian(m_connector.ClientAddress());
}

bool CTradeSocket::SendAll(const QByteArray& bytes)
{
    return m_socket && !m_peerClosed && m_socket->write(bytes) == bytes.size();
}

void CTradeSocket::OnConnect()
{
    m_socket = m_connector.TakeSocket();
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket.get(), &QTcpSocket::readyRead, this, &CTradeSocket::OnReceive);
    connect(m_socket.get(), &QTcpSocket::disconnected, this, &CTradeSocket::OnReceive);
    OnReceive(); // whatever happened before we listened
    emit Connected();
}

void CTradeSocket::OnReceive()
{
    if (m_socket->bytesAvailable() > 0)
        m_framer.Append(m_socket->readAll());
    m_peerClosed = m_socket->state() == QAbstractSocket::UnconnectedState;
    ScheduleDelivery();
}

// Not from the socket's own signal, which Qt does not repeat while a slot is running.
void CTradeSocket::ScheduleDelivery()
{
    if (m_framer.HasPacket() || m_peerClosed)
        QMetaObject::invokeMethod(this, &CTradeSocket::DeliverNext, Qt::QueuedConnection);
}

void CTradeSocket::DeliverNext()
{
    if (const std::optional<answer_packet> packet = m_framer.TakePacket()) {
        ScheduleDelivery();
        emit PacketArrived(*packet);
    } else if (std::exchange(m_peerClosed, false)) {
        m_socket.reset();
        emit Closed();
    }
}
