#include "practice/proxy/proxy_server.h"

#include "platform/bytes.h"

#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtEndian>

namespace practice {

// One client: its negotiation, then the copying in both directions. The client's socket owns it.
class ProxyServer::Tunnel : public QObject {
public:
    Tunnel(ProxyServer& proxy, QTcpSocket* client) : QObject(client), m_proxy(proxy), m_client(*client)
    {
        connect(client, &QTcpSocket::readyRead, this, [this] { OnClientBytes(); });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
    ~Tunnel() override { m_target.disconnect(); }

private:
    enum class Step { Greeting, Socks5Password, Socks5Request, Dialling, Open };

    void OnClientBytes()
    {
        if (m_step == Step::Open) {
            m_target.write(m_client.readAll());
            m_target.flush();
        } else if (m_proxy.options.manner == Manner::HangUp) {
            m_client.disconnectFromHost();
        } else if (m_proxy.options.manner != Manner::StaySilent && m_step != Step::Dialling) {
            // A client waits for our reply, so all that has come is one message.
            m_message += m_client.readAll();
            if (Serve(m_message))
                m_proxy.m_greetings << std::exchange(m_message, {});
        }
    }

    // These give false while the message is incomplete.
    bool Serve(const QByteArray& message)
    {
        if (m_step == Step::Socks5Password)
            return ServeSocks5Password(message);
        if (m_step == Step::Socks5Request)
            return ServeSocks5Request(message);
        if (message.startsWith('\4'))
            return ServeSocks4(message);
        return message.startsWith('\5') ? ServeSocks5Greeting(message) : ServeHttp(message);
    }

    bool ServeSocks4(ByteReader request)
    {
        request.Skip(2);
        const uint16_t port = qFromBigEndian(request.U16());
        const QHostAddress address(qFromBigEndian(request.U32()));
        request.Skip(1);
        if (request.Overran())
            return false;
        Dial(address.toString(), port, QByteArray::fromHex("005a000000000000"),
             QByteArray::fromHex("005b000000000000"));
        return true;
    }

    bool ServeSocks5Greeting(ByteReader request)
    {
        request.Skip(1);
        request.Skip(request.U8());
        if (request.Overran())
            return false;
        const bool open = m_proxy.options.user.isEmpty();
        m_client.write(QByteArray::fromHex(open ? "0500" : "0502"));
        m_step = open ? Step::Socks5Request : Step::Socks5Password;
        return true;
    }

    bool ServeSocks5Password(ByteReader request)
    {
        request.Skip(1);
        const QByteArrayView user = request.Bytes(request.U8());
        const QByteArrayView password = request.Bytes(request.U8());
        if (request.Overran())
            return false;
        if (user == m_proxy.options.user && password == m_proxy.options.password) {
            m_client.write(QByteArray::fromHex("0100"));
            m_step = Step::Socks5Request;
        } else {
            Refuse(QByteArray::fromHex("0101"));
        }
        return true;
    }

    bool ServeSocks5Request(ByteReader request)
    {
        constexpr uint8_t kDomainName = 3;
        request.Skip(3);
        const QString host = request.U8() == kDomainName ? request.Text(request.U8())
                                                         : QHostAddress(qFromBigEndian(request.U32())).toString();
        const uint16_t port = qFromBigEndian(request.U16());
        if (request.Overran())
            return false;
        Dial(host, port, QByteArray::fromHex("050000017f0000010000"), QByteArray::fromHex("05050001000000000000"));
        return true;
    }

    bool ServeHttp(const QByteArray& request)
    {
        if (!request.contains("\r\n\r\n"))
            return false;
        const Options& options = m_proxy.options;
        const QByteArray credentials = "Basic " + (options.user + ':' + options.password).toBase64() + "\r\n";
        if (!options.user.isEmpty() && !request.contains(credentials)) {
            Refuse("HTTP/1.0 407 Proxy Authentication Required\r\n\r\n");
            return true;
        }
        static const QRegularExpression line(R"(^CONNECT (\S+):(\d+) HTTP/1\.[01]\r\n)");
        const QRegularExpressionMatch target = line.match(QString::fromLatin1(request));
        Dial(target.captured(1), target.captured(2).toUShort(),
             "HTTP/1.0 200 Connection established\r\nClient-IP:127.0.0.1 \r\n\r\n", "HTTP/1.0 502 Bad Gateway\r\n\r\n");
        return true;
    }

    void Dial(const QString& host, uint16_t port, const QByteArray& granted, const QByteArray& refused)
    {
        if (m_proxy.options.manner == Manner::Refuse || (host != "localhost" && !QHostAddress(host).isLoopback()))
            return Refuse(refused);
        m_step = Step::Dialling;
        connect(&m_target, &QTcpSocket::connected, this, [this, granted] {
            m_client.readAll(); // the NUL that may trail a relay greeting
            m_client.write(granted);
            m_step = Step::Open;
        });
        connect(&m_target, &QTcpSocket::readyRead, this, [this] { m_client.write(m_target.readAll()); });
        connect(&m_target, &QTcpSocket::errorOccurred, this,
                [this, refused] { Refuse(m_step == Step::Open ? QByteArray() : refused); });
        m_target.setProxy(QNetworkProxy::NoProxy);
        m_target.connectToHost(host == "localhost" ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(host), port);
    }

    void Refuse(const QByteArray& reply)
    {
        m_client.write(reply);
        m_client.disconnectFromHost();
    }

    ProxyServer& m_proxy;
    QTcpSocket& m_client;
    QTcpSocket m_target;
    QByteArray m_message;
    Step m_step = Step::Greeting;
};

ProxyServer::ProxyServer(QObject* parent) : QObject(parent)
{
    m_server.setProxy(QNetworkProxy::NoProxy);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = m_server.nextPendingConnection())
            new Tunnel(*this, client);
    });
}

bool ProxyServer::Listen(uint16_t port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

} // namespace practice
