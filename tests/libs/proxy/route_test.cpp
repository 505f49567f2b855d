#include "libs/proxy/route_connector.h"
#include "platform/files.h"
#include "practice/proxy/proxy_server.h"
#include "support/environment.h"

#include <QNetworkProxy>

using namespace std::chrono_literals;
using Manner = practice::ProxyServer::Manner;

namespace {

QByteArray Hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

proxy_settings Proxy(ProxyKind kind, const QString& user = {})
{
    return {.hasProxy = true, .kind = kind, .address = "127.0.0.1", .user = user, .password = "pw"};
}

proxy_settings WithRelay(proxy_settings settings, const QString& address = "10.0.0.9", uint16_t port = 443)
{
    settings.useRelay = true;
    settings.relays = {{"", address, port}};
    return settings;
}

const QByteArray kEstablished = "HTTP/1.0 200 Connection established\r\n\r\n";
const QByteArray kRelayGreeting = "CONNECT hq.example:7709 HTTP/1.0\r\nUser-Agent: Valdry/0.1\r\n\r\n";

TEST(RouteHandshake, SpeaksEachDialectAndTakesEachReplyWholeHoweverItIsCut)
{
    struct Case {
        proxy_settings settings;
        RouteDialect dialect;
        QByteArrayList talk; // sent, received, sent, received...
    };
    const Case cases[] = {
        {Proxy(ProxyKind::Socks4), kQuoteRoute, {Hex("04011e1d0a00000100"), Hex("005a000000000000")}},
        {Proxy(ProxyKind::Socks5, "me"),
         kQuoteRoute,
         {Hex("05020002"), Hex("0502"), "\1\2me\2pw", Hex("0100"), Hex("050100030a") + "hq.example" + Hex("1e1d"),
          Hex("0500000303616263ffff")}},
        {Proxy(ProxyKind::Socks5),
         kUserHostRoute,
         {Hex("05020002"), Hex("0500"), Hex("050100010a0000011e1d"), Hex("05000004") + QByteArray(18, 1)}},
        {WithRelay(Proxy(ProxyKind::Socks5), "relay.example"),
         kQuoteRoute,
         {Hex("05020002"), Hex("0500"), Hex("050100010a00000101bb"), Hex("05000001000000000000"), kRelayGreeting + '\0',
          kEstablished}},
        {WithRelay(Proxy(ProxyKind::Socks5), "r"),
         kTradeProbeRoute,
         {Hex("05020002"), Hex("0500"), Hex("05010003017201bb"), Hex("05000001000000000000"), kRelayGreeting,
          kEstablished}},
        {Proxy(ProxyKind::Http),
         kQuoteRoute,
         {"CONNECT hq.example:7709 HTTP/1.0\r\nUser-Agent: Mozilla/4.0\r\nConnection: Keep-Alive\r\n\r\n",
          kEstablished}},
        {WithRelay(Proxy(ProxyKind::Http)),
         kQuoteRoute,
         {"CONNECT 10.0.0.9:443 HTTP/1.0\r\nUser-Agent: kqvproxy/1.0\r\n\r\n", kEstablished, kRelayGreeting + '\0',
          kEstablished}},
        {Proxy(ProxyKind::Http),
         kTradeRoute,
         {"CONNECT hq.example:7709 HTTP/1.0\r\nUser-Agent: kqvproxy/1.0\r\n\r\n", kEstablished}},
        {WithRelay(Proxy(ProxyKind::Http)),
         kUserHostRoute,
         {"CONNECT hq.example:7709 HTTP/1.1\r\nUser-Agent: Mozilla/4.0\r\n\r\n", kEstablished}},
        {Proxy(ProxyKind::Http, "me"),
         kQuoteProbeRoute,
         {"CONNECT hq.example:7709 HTTP/1.0\r\nProxy-Authorization:Basic bWU6cHc=\r\n\r\n",
          "HTTP/1.1 200 Connection established\nVia: " + QByteArray(700, 'x') + "\n\n"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(&test - cases);
        CRouteHandshake handshake(test.settings, test.dialect, {"hq.example", 7709});
        if (handshake.NameToResolve())
            handshake.SetResolvedAddress(0x0A000001);
        handshake.Begin();
        for (qsizetype i = 0; i < test.talk.size(); i += 2) {
            EXPECT_EQ(handshake.TakeOutput(), test.talk[i]);
            const QByteArray& reply = test.talk[i + 1];
            for (qsizetype cut = 0; cut < reply.size(); ++cut)
                ASSERT_EQ(handshake.Consume(reply.first(cut)), 0);
            ASSERT_EQ(handshake.Consume(reply + "next"), reply.size());
        }
        EXPECT_TRUE(handshake.IsOpen());
    }
}

TEST(RouteHandshake, RefusesWhatItCannotUse)
{
    const auto refusal = [](ProxyKind kind, const QByteArray& reply) {
        CRouteHandshake handshake(Proxy(kind), kQuoteRoute, {"hq.example", 7709});
        handshake.Begin();
        handshake.Consume(reply);
        return handshake.RefusalText();
    };
    EXPECT_EQ(refusal(ProxyKind::Socks4, {}), "代理失败!");
    EXPECT_EQ(refusal(ProxyKind::Socks5, Hex("05ff")), "通过代理连接行情主站不成功!");
    EXPECT_EQ(refusal(ProxyKind::Http, QByteArray(10000, 'x')), "通过代理连接行情主站不成功!");
}

class Route : public testing::Test {
protected:
    void SetUp() override
    {
        m_server.setProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost) && m_proxy.Listen() && m_relay.Listen());
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* peer = m_server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [peer] { peer->write(peer->readAll()); });
        });
    }

    proxy_settings Settings(std::optional<ProxyKind> kind, bool relay) const
    {
        proxy_settings settings = kind ? Proxy(*kind, "me") : proxy_settings();
        settings.port = m_proxy.Port();
        return relay ? WithRelay(settings, "localhost", m_relay.Port()) : settings;
    }

    // "connected", or the failure's text.
    QString Connect(const proxy_settings& settings, const RouteDialect& dialect, std::optional<uint16_t> port = {})
    {
        QString outcome;
        QObject context;
        QObject::connect(&m_connector, &CRouteConnector::Connected, &context, [&] { outcome += "connected"; });
        QObject::connect(&m_connector, &CRouteConnector::Failed, &context,
                         [&](const QString& text) { outcome += text; });
        m_connector.Start(settings, dialect, {"localhost", port.value_or(m_server.serverPort())});
        EXPECT_TRUE(outcome.isEmpty());
        EXPECT_TRUE(Eventually([&] { return !outcome.isEmpty(); }));
        return outcome;
    }

    QTcpServer m_server;
    practice::ProxyServer m_proxy;
    practice::ProxyServer m_relay;
    CRouteConnector m_connector;
};

TEST_F(Route, EveryRouteLeavesACleanLineToTheServer)
{
    m_proxy.options = {.user = "me", .password = "pw"};
    for (const auto kind : {std::optional<ProxyKind>(), {ProxyKind::Socks4}, {ProxyKind::Socks5}, {ProxyKind::Http}}) {
        for (const bool relay : {false, true}) {
            ASSERT_EQ(Connect(Settings(kind, relay), kTradeRoute), "connected");
            EXPECT_EQ(m_connector.ClientAddress(), relay ? 0x7F000001 : 0);
            const SocketPtr line = m_connector.TakeSocket();
            line->write("hello");
            ASSERT_TRUE(Eventually([&] { return line->bytesAvailable() >= 5; }));
            EXPECT_EQ(line->readAll(), "hello");
        }
    }
    EXPECT_EQ(m_relay.Greetings().size(), 4);
}

TEST_F(Route, EachFailureHasItsText)
{
    struct Case {
        RouteDialect dialect;
        std::optional<ProxyKind> kind;
        bool relay;
        Manner manner;
        QString text;
    };
    const Case cases[] = {
        {kQuoteRoute, ProxyKind::Socks4, false, Manner::Refuse, "通过代理连接行情主站不成功!"},
        {kQuoteRoute, ProxyKind::Http, true, Manner::Refuse, "通过绿色通道连接主站不成功!"},
        {kQuoteRoute, ProxyKind::Socks5, true, Manner::StaySilent, "代理服务器超时!"},
        {kQuoteRoute, std::nullopt, true, Manner::HangUp, "绿色通道超时!"},
        {kQuoteProbeRoute, ProxyKind::Http, true, Manner::Refuse, "通过代理连接主站不成功!"},
        {kUserHostRoute, ProxyKind::Socks5, false, Manner::Refuse, "通过代理连接用户管理主站不成功!"},
        {kTradeRoute, ProxyKind::Socks4, false, Manner::Refuse, "通过代理连接行情交易主站不成功!"},
        {kTradeRoute, ProxyKind::Socks5, false, Manner::HangUp, "接收代理服务器应答信息出错!1"},
        {kTradeRoute, std::nullopt, true, Manner::Refuse, "HTTP/1.0 502 Bad Gateway"},
    };
    for (Case test : cases) {
        m_proxy.options.manner = m_relay.options.manner = test.manner;
        if (test.manner == Manner::StaySilent)
            test.dialect.replyTimeout = 1ms;
        EXPECT_EQ(Connect(Settings(test.kind, test.relay), test.dialect), test.text);
    }

    m_proxy.options = {.user = "me", .password = "other"};
    EXPECT_EQ(Connect(Settings(ProxyKind::Socks5, false), kQuoteRoute), "代理服务器用户验证不成功!");
    constexpr uint16_t kClosedPort = 1;
    EXPECT_EQ(Connect({}, kTradeRoute, kClosedPort), "不能连接到交易中心!");
    EXPECT_EQ(Connect({.useRelay = true}, kQuoteRoute), "不能连接到绿色通道!");
    EXPECT_EQ(Connect({.hasProxy = true, .address = "127.0.0.1", .port = kClosedPort}, kQuoteProbeRoute),
              "不能连接到代理服务器!");
}

TEST(ProxySettings, InstallationDefaultsBecomeTheUsersWithThePasswordProtected)
{
    const Profile connectCfg =
        Profile::FromBytes("[PROXY]\nHasProxy=1\nSockType=5\nProxyIP=gate\nProxyPass=s3cret\n"
                           "[KQVPROXY]\nHasKqvProxy=1\nbuse=1\nIP=a\nIP2=b\nPort2=8443\nIP4=d\n");
    CopyProxySettings(connectCfg, TestDirectory());
    EXPECT_FALSE(ReadFile("usercomm.ini")->contains("s3cret"));

    proxy_settings settings = LoadProxySettings(connectCfg, TestDirectory());
    EXPECT_EQ(
        settings,
        (proxy_settings{
            true, ProxyKind::Socks4, "gate", 80, "", "s3cret", true, true, {{"", "a", 443}, {"", "b", 8443}}, 0}));

    settings.primaryRelay = 1;
    ASSERT_TRUE(SaveProxySettings(settings, TestDirectory()));
    CopyProxySettings(connectCfg, TestDirectory());
    EXPECT_EQ(LoadProxySettings(connectCfg, TestDirectory()), settings);

    Profile oneRelayNotOffered;
    WriteRelayHosts(oneRelayNotOffered, {settings.relays[1]});
    settings = LoadProxySettings(oneRelayNotOffered, TestDirectory());
    EXPECT_FALSE(settings.useRelay);
    EXPECT_EQ(settings.Relay().port, 8443);
}

} // namespace
