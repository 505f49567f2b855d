#include "libs/proxy/route_handshake.h"

#include "platform/format.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QtEndian>

namespace {

constexpr uint8_t kSocks4 = 4;
constexpr uint8_t kSocks5 = 5;
constexpr uint8_t kSocksConnect = 1;
constexpr uint8_t kSocks4Granted = 90;
constexpr uint8_t kSocks5PasswordVersion = 1;
enum Socks5Method : uint8_t { NoPassword = 0, UserAndPassword = 2 };
enum Socks5AddressType : uint8_t { Ipv4 = 1, DomainName = 3, Ipv6 = 4 };

constexpr char kRelayGreeting[] = "HTTP/1.0\r\nUser-Agent: Valdry/0.1\r\n\r\n";
constexpr char kEstablished[] = "Connection established";
constexpr qsizetype kMaxHttpReply = 8192;

std::optional<uint32_t> ParseIpv4(const QString& text)
{
    const QHostAddress address(text);
    return address.protocol() == QAbstractSocket::IPv4Protocol ? std::optional(address.toIPv4Address()) : std::nullopt;
}

QByteArray WithLength(const QString& text)
{
    const QByteArray bytes = ToGbk(LeftGbk(text, UINT8_MAX));
    return char(bytes.size()) + bytes;
}

QByteArray ConnectLine(const host_address& target)
{
    return ToGbk(Format("CONNECT %s:%d ", target.host, target.port));
}

// Up to and including the blank line; 0 while that has not come.
qsizetype HttpHeadLength(QByteArrayView received)
{
    for (qsizetype end = received.indexOf('\n'); end >= 0; end = received.indexOf('\n', end + 1)) {
        const QByteArrayView head = received.first(end + 1);
        if (head.endsWith("\n\r\n") || head.endsWith("\n\n"))
            return head.size();
    }
    return 0;
}

uint32_t ReportedClientAddress(QByteArrayView reply)
{
    static const QRegularExpression pattern(R"(IP:(\S{7,29})\s)");
    return ParseIpv4(pattern.match(QString::fromLatin1(reply)).captured(1)).value_or(0);
}

} // namespace

CRouteHandshake::CRouteHandshake(const proxy_settings& settings, const RouteDialect& dialect,
                                 const host_address& target)
    : m_settings(settings), m_dialect(dialect), m_target(target), m_viaRelay(settings.useRelay && dialect.usesRelay),
      m_proxyTarget(m_viaRelay ? settings.Relay() : target), m_proxyTargetIp(ParseIpv4(m_proxyTarget.host))
{}

host_address CRouteHandshake::FirstHop() const
{
    return m_settings.hasProxy ? host_address{m_settings.address, m_settings.port} : m_proxyTarget;
}

std::optional<QString> CRouteHandshake::NameToResolve() const
{
    if (!m_settings.hasProxy || m_proxyTargetIp || m_settings.kind == ProxyKind::Http)
        return std::nullopt;
    const bool needsAddress = m_settings.kind == ProxyKind::Socks4 || m_dialect.socks5Lookup == LocalLookup::Always ||
                              (m_dialect.socks5Lookup == LocalLookup::ForRelay && m_viaRelay);
    return needsAddress ? std::optional(m_proxyTarget.host) : std::nullopt;
}

void CRouteHandshake::Begin()
{
    if (NameToResolve())
        Refuse(m_dialect.texts.unresolved);
    else if (m_settings.hasProxy)
        GreetProxy();
    else
        LeaveProxy();
}

void CRouteHandshake::Send(const QByteArray& bytes, Step awaited)
{
    m_output += bytes;
    m_step = awaited;
}

void CRouteHandshake::Refuse(const QString& text)
{
    m_refusal = text;
    m_step = Step::Refused;
}

void CRouteHandshake::GreetProxy()
{
    ByteWriter greeting;
    switch (m_settings.kind) {
    case ProxyKind::Socks4:
        greeting.U8(kSocks4).U8(kSocksConnect).U16(qToBigEndian(m_proxyTarget.port));
        greeting.U32(qToBigEndian(*m_proxyTargetIp)).U8(0);
        return Send(greeting.Data(), Step::Socks4Reply);
    case ProxyKind::Socks5:
        greeting.U8(kSocks5).U8(2).U8(NoPassword).U8(UserAndPassword);
        return Send(greeting.Data(), Step::Socks5Method);
    case ProxyKind::Http:
        greeting.Bytes(ConnectLine(m_proxyTarget));
        if (m_settings.user.isEmpty())
            greeting.Bytes(m_viaRelay ? m_dialect.httpGreetingForRelay : m_dialect.httpGreeting);
        else
            greeting.Bytes("HTTP/1.0\r\nProxy-Authorization:Basic ")
                .Bytes((ToGbk(m_settings.user) + ':' + ToGbk(m_settings.password)).toBase64())
                .Bytes("\r\n\r\n");
        return Send(greeting.Data(), Step::HttpReply);
    }
}

void CRouteHandshake::SendSocks5Request()
{
    ByteWriter request;
    request.U8(kSocks5).U8(kSocksConnect).U8(0);
    if (m_proxyTargetIp)
        request.U8(Ipv4).U32(qToBigEndian(*m_proxyTargetIp));
    else
        request.U8(DomainName).Bytes(WithLength(m_proxyTarget.host));
    Send(request.U16(qToBigEndian(m_proxyTarget.port)).Data(), Step::Socks5Reply);
}

void CRouteHandshake::LeaveProxy()
{
    if (m_viaRelay)
        Send(ConnectLine(m_target) + kRelayGreeting + QByteArray(m_dialect.endsRelayGreetingWithNul, '\0'),
             Step::RelayReply);
    else
        m_step = Step::Open;
}

qsizetype CRouteHandshake::Consume(QByteArrayView received)
{
    ByteReader reply(received);
    switch (m_step) {
    case Step::Socks4Reply: ReadSocks4Reply(reply); break;
    case Step::Socks5Method: ReadSocks5Method(reply); break;
    case Step::Socks5Password: ReadSocks5PasswordReply(reply); break;
    case Step::Socks5Reply: ReadSocks5Reply(reply); break;
    case Step::HttpReply:
    case Step::RelayReply: return ConsumeHttpReply(received);
    default: break;
    }
    return reply.Overran() ? 0 : reply.Position();
}

// A refusal counts as soon as it is legible, since the proxy may close the line without the rest of its reply.
void CRouteHandshake::ReadSocks4Reply(ByteReader& reply)
{
    const uint8_t version = reply.U8();
    const uint8_t result = reply.U8();
    if (!reply.Overran() && (version != 0 || result != kSocks4Granted))
        return Refuse(m_dialect.texts.socks4Refused);
    reply.Skip(sizeof(uint16_t) + sizeof(uint32_t)); // the bound port and address
    if (!reply.Overran())
        LeaveProxy();
}

void CRouteHandshake::ReadSocks5Method(ByteReader& reply)
{
    const uint8_t version = reply.U8();
    const uint8_t method = reply.U8();
    if (reply.Overran())
        return;
    if (version == kSocks5 && method == NoPassword)
        SendSocks5Request();
    else if (version == kSocks5 && method == UserAndPassword)
        Send(char(kSocks5PasswordVersion) + WithLength(m_settings.user) + WithLength(m_settings.password),
             Step::Socks5Password);
    else
        Refuse(m_dialect.texts.proxyRefused);
}

void CRouteHandshake::ReadSocks5PasswordReply(ByteReader& reply)
{
    const uint8_t version = reply.U8();
    const uint8_t error = reply.U8();
    if (reply.Overran())
        return;
    if (version == kSocks5PasswordVersion && error == 0)
        SendSocks5Request();
    else
        Refuse(m_dialect.texts.passwordRefused);
}

void CRouteHandshake::ReadSocks5Reply(ByteReader& reply)
{
    const uint8_t version = reply.U8();
    const uint8_t error = reply.U8();
    if (!reply.Overran() && (version != kSocks5 || error != 0))
        return Refuse(m_dialect.texts.proxyRefused);
    reply.Skip(1);
    const uint8_t boundType = reply.U8();
    const int boundLength = boundType == DomainName ? reply.U8() : boundType == Ipv6 ? 16 : 4;
    reply.Skip(boundLength + sizeof(uint16_t));
    if (!reply.Overran())
        LeaveProxy();
}

qsizetype CRouteHandshake::ConsumeHttpReply(QByteArrayView received)
{
    const QByteArrayView head = received.first(HttpHeadLength(received));
    if (head.empty() && received.size() < kMaxHttpReply)
        return 0;
    if (!head.contains(kEstablished)) {
        Refuse(HttpRefusalText(received));
        return received.size();
    }
    if (m_step == Step::HttpReply) {
        LeaveProxy();
    } else {
        m_clientAddress = ReportedClientAddress(head);
        m_step = Step::Open;
    }
    return head.size();
}

bool CRouteHandshake::SpeaksForRelay() const
{
    return m_step == Step::RelayReply || (m_step == Step::HttpReply && m_viaRelay && m_dialect.blamesRelayForHttp);
}

QString CRouteHandshake::HttpRefusalText(QByteArrayView reply) const
{
    constexpr int kMaxQuotedWidth = 199;
    if (!SpeaksForRelay())
        return m_dialect.texts.proxyRefused;
    if (m_dialect.texts.relayRefused)
        return m_dialect.texts.relayRefused;
    return LeftGbk(FromGbk(reply).section('\n', 0, 0).trimmed(), kMaxQuotedWidth);
}

QString CRouteHandshake::SilenceText() const
{
    return SpeaksForRelay() ? m_dialect.texts.relaySilent : m_dialect.texts.proxySilent;
}

QString CRouteHandshake::LineFailureText(int socketError, QByteArrayView unread) const
{
    const RouteFailureTexts& texts = m_dialect.texts;
    if (m_step == Step::Connecting || m_step == Step::Open) {
        if (m_settings.hasProxy && texts.proxyUnreachable)
            return Format(texts.proxyUnreachable, socketError);
        return m_viaRelay ? texts.relayUnreachable : texts.hostUnreachable;
    }
    const bool awaitsHttp = m_step == Step::HttpReply || m_step == Step::RelayReply;
    if (awaitsHttp && unread.contains('\n') && !unread.contains(kEstablished))
        return HttpRefusalText(unread);
    return texts.lineLost ? Format(texts.lineLost, socketError) : SilenceText();
}
