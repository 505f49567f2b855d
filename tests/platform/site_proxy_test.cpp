#include "platform/site_proxy.h"

#include "platform/web_pane.h"
#include "practice/web/web_server.h"
#include "support/environment.h"
#include "support/web_browser.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <sys/socket.h>

namespace {

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray said;
    for (int byte : bytes)
        said += char(byte);
    return said;
}

QByteArray Port(quint16 port)
{
    char bytes[2];
    qToBigEndian(port, bytes);
    return QByteArray(bytes, sizeof bytes);
}

const QByteArray kGreeting = Bytes({5, 1, 0});
const QByteArray kChosen = Bytes({5, 0});
QByteArray Refused(int reply)
{
    return Bytes({5, reply, 0, 1, 0, 0, 0, 0, 0, 0});
}

class WebPaneProxy : public testing::Test {
protected:
    WebPaneProxy()
    {
        m_port = m_proxy.Listen();
        m_proxy.Join("127.0.0.1");
        m_site.listen(QHostAddress::LocalHost);
    }

    void Connect(QTcpSocket& client)
    {
        client.connectToHost(QHostAddress::LocalHost, m_port);
        ASSERT_TRUE(Eventually([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    }

    // All that the proxy answers until it closes. A client that has said all it will shuts its sending side.
    QByteArray Answer(const QByteArray& said, bool saidAll)
    {
        QTcpSocket client;
        Connect(client);
        client.write(said);
        if (saidAll) {
            client.flush();
            shutdown(int(client.socketDescriptor()), SHUT_WR);
        }
        QByteArray heard;
        EXPECT_TRUE(Eventually([&] {
            heard += client.readAll();
            return client.state() == QAbstractSocket::UnconnectedState;
        }));
        return heard + client.readAll();
    }

    SiteProxy m_proxy;
    quint16 m_port = 0;
    QTcpServer m_site;
};

struct RefusalCase {
    const char* what;
    QByteArray said;
    bool saidAll;
    QByteArray answer;
};

} // namespace

// Whatever the proxy does not take is answered as RFC 1928 has it and closed, without a byte to the host; what was cut
// short is closed without a word.
TEST_F(WebPaneProxy, WhatIsNoSitesConnectionIsRefusedAndClosed)
{
    ASSERT_NE(m_port, 0);
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress("127.0.0.2")));
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
    const quint16 nobody = gone.serverPort();
    gone.close();
    const QByteArray site = Bytes({127, 0, 0, 1}) + Port(m_site.serverPort());

    const RefusalCase cases[] = {
        {"another host", kGreeting + Bytes({5, 1, 0, 1, 127, 0, 0, 2}) + Port(other.serverPort()), false,
         kChosen + Refused(2)},
        {"another host by name", kGreeting + Bytes({5, 1, 0, 3, 9}) + "127.0.0.2" + Port(other.serverPort()), false,
         kChosen + Refused(2)},
        {"a site where nothing listens", kGreeting + Bytes({5, 1, 0, 1, 127, 0, 0, 1}) + Port(nobody), false,
         kChosen + Refused(5)},
        {"another version", Bytes({4, 1, 0}), false, Bytes({5, 0xFF})},
        {"no method without authentication", Bytes({5, 2, 1, 2}), false, Bytes({5, 0xFF})},
        {"no method at all", Bytes({5, 0}), false, Bytes({5, 0xFF})},
        {"a bind", kGreeting + Bytes({5, 2, 0, 1}) + site, false, kChosen + Refused(7)},
        {"an associate", kGreeting + Bytes({5, 3, 0, 1}) + site, false, kChosen + Refused(7)},
        {"another address type", kGreeting + Bytes({5, 1, 0, 5}) + site, false, kChosen + Refused(8)},
        {"an empty name", kGreeting + Bytes({5, 1, 0, 3, 0}) + Port(m_site.serverPort()), false, kChosen + Refused(1)},
        {"a request of another version", kGreeting + Bytes({4, 1, 0, 1}) + site, false, kChosen + Refused(1)},
        {"a greeting cut short", Bytes({5, 3, 0}), true, {}},
        {"a request cut short", kGreeting + Bytes({5, 1, 0, 3, 20}) + "127.0.0.1", true, kChosen},
    };
    for (const RefusalCase& refusal : cases) {
        SCOPED_TRACE(refusal.what);
        EXPECT_EQ(Answer(refusal.said, refusal.saidAll).toHex(' '), refusal.answer.toHex(' '));
    }
    DeliverEvents();
    EXPECT_FALSE(other.hasPendingConnections());
    EXPECT_FALSE(m_site.hasPendingConnections());
}

// By its address or its name, the site is reached; what each side sends arrives whole, more than the proxy holds at
// once too, and the site's close closes the client.
TEST_F(WebPaneProxy, ASiteOfAnOpenPaneIsReachedAndCarriesBothWays)
{
    ASSERT_NE(m_port, 0);
    const QByteArray port = Port(m_site.serverPort());
    for (const QByteArray& address : {Bytes({1, 127, 0, 0, 1}), Bytes({3, 9}) + "127.0.0.1"}) {
        SCOPED_TRACE(address.toHex(' ').toStdString());
        QTcpSocket client;
        Connect(client);
        // What comes with the request goes on to the site.
        client.write(kGreeting + Bytes({5, 1, 0}) + address + port + "early ");
        QByteArray heard;
        ASSERT_TRUE(Eventually([&] { return (heard += client.readAll()).size() >= 12; }));
        EXPECT_EQ(heard.left(6).toHex(' '), Bytes({5, 0, 5, 0, 0, 1}).toHex(' '));
        ASSERT_TRUE(Eventually([&] { return m_site.hasPendingConnections(); }));
        QTcpSocket* site = m_site.nextPendingConnection();
        client.write("ping");
        QByteArray arrived;
        ASSERT_TRUE(Eventually([&] { return (arrived += site->readAll()) == "early ping"; }));

        const QByteArray much(1 << 20, 'x');
        site->write(much);
        site->disconnectFromHost();
        QByteArray answered = heard.mid(12);
        ASSERT_TRUE(Eventually([&] {
            answered += client.readAll();
            return client.state() == QAbstractSocket::UnconnectedState;
        }));
        EXPECT_EQ((answered + client.readAll()).size(), much.size());
        delete site;
    }
}

// A site stays while any pane shows it, by whichever form of its host.
TEST_F(WebPaneProxy, ASiteIsAdmittedUntilTheLastPaneOfItLeaves)
{
    for (const char* host : {"News.Example", "news.example", "[::1]", "例子.example"})
        m_proxy.Join(host);
    for (const char* host : {"news.example", "NEWS.EXAMPLE", "::1", "0:0::1", "xn--fsqu00a.example", "例子.example"})
        EXPECT_TRUE(m_proxy.Admits(host)) << host;
    for (const char* host : {"other.example", "news.example.", "127.0.0.2", ""})
        EXPECT_FALSE(m_proxy.Admits(host)) << host;
    m_proxy.Leave("news.example");
    EXPECT_TRUE(m_proxy.Admits("news.example"));
    for (const char* host : {"news.example", "::1", "例子.example"})
        m_proxy.Leave(host);
    for (const char* host : {"news.example", "::1", "例子.example"})
        EXPECT_FALSE(m_proxy.Admits(host)) << host;
    EXPECT_TRUE(m_proxy.Admits("127.0.0.1"));
}

// Where the system names a proxy of the user's for the site, the line goes through it, as a tunnel: also to an http
// site, which a proxy that keeps its tunnels to https refuses.
TEST_F(WebPaneProxy, ASiteBehindTheUsersProxyIsReachedThroughIt)
{
    QTcpServer usersProxy;
    ASSERT_TRUE(usersProxy.listen(QHostAddress("127.0.0.5")));
    qputenv("http_proxy", QString("http://127.0.0.5:%1").arg(usersProxy.serverPort()).toLatin1());
    const auto restore = qScopeGuard([] { qunsetenv("http_proxy"); });
    m_proxy.Join("news.example");

    QTcpSocket client;
    Connect(client);
    client.write(kGreeting + Bytes({5, 1, 0, 3, 12}) + "news.example" + Port(80));
    ASSERT_TRUE(Eventually([&] { return usersProxy.hasPendingConnections(); }));
    QTcpSocket* tunnel = usersProxy.nextPendingConnection();
    QByteArray asked;
    ASSERT_TRUE(Eventually([&] { return (asked += tunnel->readAll()).contains("\r\n\r\n"); }));
    EXPECT_TRUE(asked.startsWith("CONNECT news.example:80 ")) << asked.toStdString();

    tunnel->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
    QByteArray heard;
    ASSERT_TRUE(Eventually([&] {
        heard += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ((heard + client.readAll()).toHex(' '), (kChosen + Refused(2)).toHex(' '));
}

// The browser's own way out, as the engine was started with it: it takes a pane's site while the pane is there, and
// refuses it once the pane has gone.
TEST(WebPaneProxyOfTheBrowser, APaneThatClosesTakesItsSiteOut)
{
    if (!RealBrowserRuns())
        GTEST_SKIP() << "The browser engine does not run under the address checker";
    UseRealBrowser();
    practice::WebServer server;
    server.Listen();
    auto pane = std::make_unique<WebPane>();
    pane->resize(640, 480);
    ASSERT_TRUE(LoadPage(*pane, server.Address("index.html")));
    const QRegularExpressionMatch proxy =
        QRegularExpression("--proxy-server=socks5://127\\.0\\.0\\.1:(\\d+) --proxy-bypass-list=<-loopback>")
            .match(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"));
    ASSERT_TRUE(proxy.hasMatch());
    const quint16 port = proxy.captured(1).toUShort();
    const QByteArray request = kGreeting + Bytes({5, 1, 0, 1, 127, 0, 0, 1}) + Port(server.Port());

    const auto answer = [&] {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        client.write(request);
        QByteArray heard;
        EXPECT_TRUE(Eventually([&] { return (heard += client.readAll()).size() >= 12; }));
        return heard.left(4);
    };
    EXPECT_EQ(answer().toHex(' '), Bytes({5, 0, 5, 0}).toHex(' '));
    pane.reset();
    EXPECT_EQ(answer().toHex(' '), Bytes({5, 0, 5, 2}).toHex(' '));
}
