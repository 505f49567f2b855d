#include "platform/site_proxy.h"

#include "platform/bytes.h"

#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QtEndian>

#include <optional>
#include <variant>

namespace {

constexpr uint8_t kVersion = 5;
constexpr uint8_t kNoAuthentication = 0x00;
constexpr uint8_t kNoAcceptableMethod = 0xFF;
constexpr uint8_t kConnect = 1;
enum AddressType : uint8_t { kIPv4 = 1, kDomainName = 3, kIPv6 = 4 };
enum Reply : uint8_t {
    kSucceeded = 0,
    kGeneralFailure = 1,
    kNotAllowed = 2,
    kHostUnreachable = 4,
    kConnectionRefused = 5,
    kCommandNotSupported = 7,
    kAddressTypeNotSupported = 8,
};
// What each side may have waiting to be written before the other is read no further.
constexpr qint64 kBuffered = 64 * 1024;
// A greeting that offers every method, and a request for the longest name.
constexpr qsizetype kLongestHandshake = 2 + 255 + 4 + 1 + 255 + 2;

// The same host as a URL gives it and as the engine writes it: an address in one form, a name in its ASCII form.
QString Canonical(QString host)
{
    if (host.startsWith('[') && host.endsWith(']'))
        host = host.mid(1, host.size() - 2);
    if (QHostAddress address; address.setAddress(host))
        return address.toString();
    return QString::fromLatin1(QUrl::toAce(host)).toLower();
}

QByteArray Said(std::initializer_list<uint8_t> bytes)
{
    QByteArray said;
    for (uint8_t byte : bytes)
        said += char(byte);
    return said;
}

struct Request {
    QString host;
    quint16 port = 0;
};

// What the client has said so far. Each part goes as soon as it is whole, so that what is left after the request is
// what the client sent early for the host.
struct Handshake {
    bool greeted = false;
    QByteArray said;
};

// The method chosen, or nothing while the greeting is not yet whole.
std::optional<uint8_t> TakeGreeting(QByteArray& said)
{
    ByteReader greeting(said);
    const uint8_t version = greeting.U8();
    if (greeting.Overran())
        return std::nullopt;
    if (version != kVersion)
        return kNoAcceptableMethod;
    const QByteArrayView methods = greeting.Bytes(greeting.U8());
    if (greeting.Overran())
        return std::nullopt;
    said.remove(0, greeting.Position());
    return methods.contains(char(kNoAuthentication)) ? kNoAuthentication : kNoAcceptableMethod;
}

// A refusal, a request, or nothing while the request is not yet whole.
std::optional<std::variant<Reply, Request>> TakeRequest(QByteArray& said)
{
    ByteReader request(said);
    const uint8_t version = request.U8();
    const uint8_t command = request.U8();
    request.Skip(1);
    const uint8_t type = request.U8();
    if (request.Overran())
        return std::nullopt;
    if (version != kVersion)
        return kGeneralFailure;
    if (command != kConnect)
        return kCommandNotSupported;
    QString host;
    if (type == kIPv4) {
        const QByteArrayView bytes = request.Bytes(4);
        host = bytes.empty() ? QString() : QHostAddress(qFromBigEndian<quint32>(bytes.data())).toString();
    } else if (type == kIPv6) {
        const QByteArrayView bytes = request.Bytes(16);
        host = bytes.empty() ? QString() : QHostAddress(reinterpret_cast<const quint8*>(bytes.data())).toString();
    } else if (type == kDomainName)
        host = QString::fromLatin1(request.Bytes(request.U8()));
    else
        return kAddressTypeNotSupported;
    const QByteArrayView port = request.Bytes(2);
    if (request.Overran())
        return std::nullopt;
    said.remove(0, request.Position());
    if (host.isEmpty())
        return kGeneralFailure;
    return Request{host, qFromBigEndian<quint16>(port.data())};
}

// The reply, with the address that the proxy bound for the host.
QByteArray Answer(uint8_t reply, const QHostAddress& bound = QHostAddress(QHostAddress::AnyIPv4), quint16 port = 0)
{
    QByteArray answer = Said({kVersion, reply, 0});
    if (bound.protocol() == QAbstractSocket::IPv6Protocol) {
        answer += char(kIPv6);
        const Q_IPV6ADDR address = bound.toIPv6Address();
        answer += QByteArray(reinterpret_cast<const char*>(address.c), sizeof address.c);
    } else {
        answer += char(kIPv4);
        char address[4];
        qToBigEndian(bound.toIPv4Address(), address);
        answer += QByteArray(address, sizeof address);
    }
    char bytes[2];
    qToBigEndian(port, bytes);
    return answer + QByteArray(bytes, sizeof bytes);
}

Reply Failure(QAbstractSocket::SocketError error)
{
    switch (error) {
    // What the user's proxy forbids.
    case QAbstractSocket::SocketAccessError: return kNotAllowed;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionRefusedError: return kConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError: return kHostUnreachable;
    default: return kGeneralFailure;
    }
}

// Says the reply and closes, once it has been sent.
void Refuse(QTcpSocket* client, uint8_t reply)
{
    client->write(reply == kNoAcceptableMethod ? Said({kVersion, reply}) : Answer(reply));
    client->disconnectFromHost();
}

// Whatever the other side can take now.
void Pump(QTcpSocket* from, QTcpSocket* to)
{
    const qint64 room = kBuffered - to->bytesToWrite();
    if (room > 0 && from->bytesAvailable() > 0)
        to->write(from->read(room));
}

// Copies both ways; each side that closes closes the other once what it sent has been written.
void Splice(QTcpSocket* client, QTcpSocket* target)
{
    for (auto [from, to] : {std::pair{client, target}, std::pair{target, client}}) {
        QObject::connect(from, &QTcpSocket::readyRead, to, [from, to] { Pump(from, to); });
        QObject::connect(to, &QTcpSocket::bytesWritten, from, [from, to] { Pump(from, to); });
        QObject::connect(from, &QTcpSocket::disconnected, to, [from, to] {
            to->write(from->readAll());
            to->disconnectFromHost();
        });
        Pump(from, to);
    }
}

} // namespace

SiteProxy::~SiteProxy()
{
    Stop();
}

quint16 SiteProxy::Listen()
{
    if (m_thread)
        return m_port;
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName("sites proxy");
    m_server = new QTcpServer;
    m_server->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_server, &QObject::deleteLater);
    QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
        while (QTcpSocket* client = m_server->nextPendingConnection())
            Serve(client);
    });
    m_thread->start();
    QMetaObject::invokeMethod(
        m_server,
        [this] {
            if (m_server->listen(QHostAddress::LocalHost))
                m_port = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    return m_port;
}

void SiteProxy::Stop()
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    m_server = nullptr;
    m_port = 0;
}

void SiteProxy::Join(const QString& host)
{
    if (host.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    ++m_sites[Canonical(host)];
}

void SiteProxy::Leave(const QString& host)
{
    if (host.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    const auto site = m_sites.find(Canonical(host));
    if (site != m_sites.end() && --site->second == 0)
        m_sites.erase(site);
}

bool SiteProxy::Admits(const QString& host) const
{
    const QString canonical = Canonical(host);
    QMutexLocker lock(&m_mutex);
    return !canonical.isEmpty() && m_sites.contains(canonical);
}

// On the proxy's thread, from here on.
void SiteProxy::Serve(QTcpSocket* client)
{
    client->setReadBufferSize(kBuffered);
    QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    auto handshake = std::make_shared<Handshake>();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(client, &QTcpSocket::readyRead, client, [this, client, handshake, connection] {
        QByteArray& said = handshake->said;
        said += client->read(kLongestHandshake - said.size());
        if (!handshake->greeted) {
            const std::optional<uint8_t> method = TakeGreeting(said);
            if (!method)
                return;
            if (*method == kNoAcceptableMethod) {
                QObject::disconnect(*connection);
                return Refuse(client, *method);
            }
            // Sent at once: a close of the client's that comes with its greeting would drop what is still to be
            // written.
            client->write(Said({kVersion, *method}));
            client->flush();
            handshake->greeted = true;
        }
        const auto request = TakeRequest(said);
        if (!request)
            return;
        QObject::disconnect(*connection);
        if (const Reply* refusal = std::get_if<Reply>(&*request))
            return Refuse(client, *refusal);
        const auto& [host, port] = std::get<Request>(*request);
        if (!Admits(host))
            return Refuse(client, kNotAllowed);
        ConnectOut(client, host, port, said);
    });
}

void SiteProxy::ConnectOut(QTcpSocket* client, const QString& host, quint16 port, const QByteArray& early)
{
    auto* target = new QTcpSocket(m_server);
    target->setReadBufferSize(kBuffered);
    const QList<QNetworkProxy> ways = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(host, port));
    target->setProxy(ways.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : ways.first());
    QObject::connect(target, &QTcpSocket::disconnected, target, &QObject::deleteLater);
    // A client that goes first takes the attempt along.
    const QPointer<QTcpSocket> waiting = target;
    QObject::connect(client, &QTcpSocket::disconnected, target, [waiting] {
        if (waiting && waiting->state() != QAbstractSocket::ConnectedState)
            waiting->deleteLater();
    });
    auto refusal = std::make_shared<QMetaObject::Connection>();
    *refusal = QObject::connect(target, &QTcpSocket::errorOccurred, client,
                                [client, target](QAbstractSocket::SocketError error) {
                                    target->deleteLater();
                                    Refuse(client, Failure(error));
                                });
    QObject::connect(target, &QTcpSocket::connected, client, [client, target, early, refusal] {
        QObject::disconnect(*refusal);
        client->write(Answer(kSucceeded, target->localAddress(), target->localPort()));
        target->write(early);
        Splice(client, target);
    });
    target->connectToHost(host, port);
}
