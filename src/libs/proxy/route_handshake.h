// The talk with a SOCKS4, SOCKS5 or HTTP proxy and then with the relay. Bytes in, bytes out: it has no socket.
#pragma once

#include "libs/proxy/proxy_settings.h"
#include "libs/proxy/route_dialect.h"
#include "platform/bytes.h"

#include <QByteArray>

#include <optional>

class CRouteHandshake {
public:
    CRouteHandshake(const proxy_settings& settings, const RouteDialect& dialect, const host_address& target);

    // The proxy, else the relay, else the target.
    host_address FirstHop() const;
    // The name that must be resolved before Begin, if any.
    std::optional<QString> NameToResolve() const;
    void SetResolvedAddress(uint32_t ipv4) { m_proxyTargetIp = ipv4; }

    // Call once the first hop has accepted the connection.
    void Begin();
    // Takes one whole reply from the start of the bytes and gives its length; 0 while it is incomplete.
    qsizetype Consume(QByteArrayView received);
    QByteArray TakeOutput() { return std::exchange(m_output, {}); }

    bool IsOpen() const { return m_step == Step::Open; }
    bool IsRefused() const { return m_step == Step::Refused; }
    bool IsGreetingRelay() const { return m_step == Step::RelayReply; }
    // Our public address as the relay reported it, in host order; 0 when it did not.
    uint32_t ClientAddress() const { return m_clientAddress; }

    QString RefusalText() const { return m_refusal; }
    // What to tell the user when the awaited reply does not come.
    QString SilenceText() const;
    // Likewise when the line fails; `unread` is what had come of that reply.
    QString LineFailureText(int socketError, QByteArrayView unread) const;

private:
    enum class Step {
        Connecting,
        Socks4Reply,
        Socks5Method,
        Socks5Password,
        Socks5Reply,
        HttpReply,
        RelayReply,
        Open,
        Refused
    };

    void Send(const QByteArray& bytes, Step awaited);
    void Refuse(const QString& text);
    void GreetProxy();
    void SendSocks5Request();
    void LeaveProxy();

    void ReadSocks4Reply(ByteReader& reply);
    void ReadSocks5Method(ByteReader& reply);
    void ReadSocks5PasswordReply(ByteReader& reply);
    void ReadSocks5Reply(ByteReader& reply);
    qsizetype ConsumeHttpReply(QByteArrayView received);

    bool SpeaksForRelay() const;
    QString HttpRefusalText(QByteArrayView reply) const;

    proxy_settings m_settings;
    RouteDialect m_dialect;
    host_address m_target;
    bool m_viaRelay;
    host_address m_proxyTarget; // where the proxy is asked to lead
    std::optional<uint32_t> m_proxyTargetIp;

    Step m_step = Step::Connecting;
    QByteArray m_output;
    QString m_refusal;
    uint32_t m_clientAddress = 0;
};
