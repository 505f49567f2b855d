// A proxy on loopback that speaks SOCKS4, SOCKS5 and HTTP CONNECT on one port, and so serves as the relay too.
// It leads only to other loopback ports.
#pragma once

#include <QByteArrayList>
#include <QTcpServer>

namespace practice {

class ProxyServer : public QObject {
public:
    enum class Manner { Serve, Refuse, StaySilent, HangUp };

    struct Options {
        // When set, SOCKS5 and HTTP clients must give them.
        QByteArray user;
        QByteArray password;
        Manner manner = Manner::Serve;
    };

    explicit ProxyServer(QObject* parent = nullptr);

    // Port 0 takes a free one.
    bool Listen(uint16_t port = 0);
    uint16_t Port() const { return m_server.serverPort(); }

    // Every message of every negotiation so far, as it came.
    const QByteArrayList& Greetings() const { return m_greetings; }

    Options options;

private:
    class Tunnel;

    QTcpServer m_server;
    QByteArrayList m_greetings;
};

} // namespace practice
