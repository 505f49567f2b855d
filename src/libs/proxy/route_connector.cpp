#include "libs/proxy/route_connector.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QNetworkProxy>

void SocketCloser::operator()(QTcpSocket* socket) const
{
    socket->blockSignals(true);
    socket->abort();
    if (!QCoreApplication::instance()) {
        delete socket;
        return;
    }
    socket->setParent(QCoreApplication::instance()); // in case the event loop never runs again
    socket->deleteLater();
}

CRouteConnector::CRouteConnector(QObject* parent) : QObject(parent)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &CRouteConnector::OnTimeout);
}

void CRouteConnector::Start(const proxy_settings& settings, const RouteDialect& dialect, const host_address& target)
{
    Cancel();
    m_handshake.emplace(settings, dialect, target);
    m_hasProxy = settings.hasProxy;
    m_connectTimeout = dialect.connectTimeout;
    m_replyTimeout = dialect.replyTimeout;
    m_attempt = std::make_unique<QObject>();
    QMetaObject::invokeMethod(
        m_attempt.get(), [this] { ResolveThenConnect(); }, Qt::QueuedConnection);
}

void CRouteConnector::Cancel()
{
    EndAttempt();
    m_socket.reset();
}

void CRouteConnector::EndAttempt()
{
    m_deadline.stop();
    m_attempt.reset();
}

void CRouteConnector::Fail(const QString& text)
{
    Cancel();
    emit Failed(text);
}

void CRouteConnector::ResolveThenConnect()
{
    const std::optional<QString> name = m_handshake->NameToResolve();
    if (!name)
        return ConnectFirstHop();
    QHostInfo::lookupHost(*name, m_attempt.get(), [this](const QHostInfo& info) {
        const QList<QHostAddress> addresses = info.addresses();
        const auto found = std::ranges::find(addresses, QAbstractSocket::IPv4Protocol, &QHostAddress::protocol);
        if (found != addresses.end())
            m_handshake->SetResolvedAddress(found->toIPv4Address());
        ConnectFirstHop();
    });
}

void CRouteConnector::ConnectFirstHop()
{
    m_socket.reset(new QTcpSocket);
    m_socket->setProxy(QNetworkProxy::NoProxy); // only our own settings choose the route, not the environment
    // Queued, so that no call of the socket is on the stack when our own signals open a dialog or wait.
    const auto on = [this](auto signal, auto slot) {
        connect(m_socket.get(), signal, m_attempt.get(), slot, Qt::QueuedConnection);
    };
    on(&QTcpSocket::connected, [this] { OnFirstHopReached(); });
    on(&QTcpSocket::readyRead, [this] { OnReply(); });
    on(&QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError error) { FailLine(error); });
    if (!m_hasProxy && m_connectTimeout.count() > 0)
        m_deadline.start(m_connectTimeout);
    const host_address hop = m_handshake->FirstHop();
    m_socket->connectToHost(hop.host, hop.port);
}

void CRouteConnector::OnFirstHopReached()
{
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_handshake->Begin();
    if (m_hasProxy)
        emit ProxyReached();
    if (IsConnecting())
        Proceed();
}

void CRouteConnector::OnReply()
{
    // Peeking leaves whatever follows the reply to the socket's next owner.
    if (const qsizetype length = m_handshake->Consume(m_socket->peek(m_socket->bytesAvailable()))) {
        m_socket->skip(length);
        Proceed();
    }
}

void CRouteConnector::Proceed()
{
    if (m_handshake->IsRefused())
        return Fail(m_handshake->RefusalText());
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return FailLine(m_socket->error());
    if (m_handshake->IsOpen()) {
        EndAttempt();
        emit Connected();
        return;
    }
    m_socket->write(m_handshake->TakeOutput());
    m_deadline.start(m_replyTimeout);
    if (m_handshake->IsGreetingRelay())
        emit RelayReached();
}

void CRouteConnector::OnTimeout()
{
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        Fail(m_handshake->SilenceText());
    else
        FailLine(QAbstractSocket::SocketTimeoutError);
}

void CRouteConnector::FailLine(QAbstractSocket::SocketError error)
{
    Fail(m_handshake->LineFailureText(error, m_socket->isOpen() ? m_socket->readAll() : QByteArray()));
}
