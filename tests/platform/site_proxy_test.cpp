#include "platform/site_proxy.h"

#include "platform/web_pane.h"
#include "practice/web/logging_host.h"
#include "practice/web/web_server.h"
#include "support/environment.h"
#include "support/web_browser.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>

namespace {

QByteArray Login(const SiteProxy::Pass& pass)
{
    return "Proxy-Authorization: Basic " + (pass.user + ':' + pass.password).toLatin1().toBase64() + "\r\n";
}

QByteArray Tunnel(const QString& to, const QByteArray& login)
{
    return "CONNECT " + to.toLatin1() + " HTTP/1.1\r\nHost: " + to.toLatin1() + "\r\n" + login + "\r\n";
}

// The status line of an answer.
QByteArray Status(const QByteArray& answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

class WebPaneProxy : public testing::Test {
protected:
    explicit WebPaneProxy(SiteProxy::Limits limits = {}) : m_proxy(limits)
    {
        m_port = m_proxy.Listen();
        m_site.listen(QHostAddress::LocalHost);
        m_pass = m_proxy.Admit(PageSite(QUrl(Site())));
    }

    QString Site() const { return QString("http://127.0.0.1:%1/").arg(m_site.serverPort()); }
    QString SiteAuthority() const { return QString("127.0.0.1:%1").arg(m_site.serverPort()); }

    void Connect(QTcpSocket& client)
    {
        client.connectToHost(QHostAddress::LocalHost, m_port);
        ASSERT_TRUE(Eventually([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    }

    // All that the proxy answers until it closes. A client that has said all it will shuts its sending side.
    QByteArray Answer(const QByteArray& said, bool saidAll = false)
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

    // The site's side of the connection that the proxy made.
    QTcpSocket* Reached()
    {
        if (!Eventually([&] { return m_site.hasPendingConnections(); }))
            return nullptr;
        return m_site.nextPendingConnection();
    }

    SiteProxy m_proxy;
    quint16 m_port = 0;
    QTcpServer m_site;
    SiteProxy::Pass m_pass;
};

} // namespace

// A connection goes only to the site of the pane whose pass it gives, on its port; the rest is answered and closed
// without a byte to any host, and what was cut short is closed without a word.
TEST_F(WebPaneProxy, WhatIsNoPanesConnectionToItsSiteIsRefusedAndClosed)
{
    ASSERT_NE(m_port, 0);
    QTcpServer samePlace;
    ASSERT_TRUE(samePlace.listen(QHostAddress::LocalHost));
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress("127.0.0.2")));
    const SiteProxy::Pass otherPane =
        m_proxy.Admit(PageSite(QUrl(QString("http://127.0.0.2:%1/").arg(other.serverPort()))));
    const SiteProxy::Pass gone = m_proxy.Admit(PageSite(QUrl(Site())));
    m_proxy.Forget(gone.user);
    const QByteArray login = Login(m_pass);
    const QByteArray wrongPassword = Login({m_pass.user, otherPane.password});
    const QString otherSite = QString("127.0.0.2:%1").arg(other.serverPort());
    const QString otherPort = QString("127.0.0.1:%1").arg(samePlace.serverPort());

    const struct {
        const char* what;
        QByteArray said;
        QByteArray status;
    } cases[] = {
        {"no pass", Tunnel(SiteAuthority(), {}), "HTTP/1.1 407 Proxy Authentication Required"},
        {"another pane's password", Tunnel(SiteAuthority(), wrongPassword),
         "HTTP/1.1 407 Proxy Authentication Required"},
        {"a pane that has gone", Tunnel(SiteAuthority(), Login(gone)), "HTTP/1.1 407 Proxy Authentication Required"},
        {"a pass that is no Basic one", Tunnel(SiteAuthority(), "Proxy-Authorization: Digest x\r\n"),
         "HTTP/1.1 407 Proxy Authentication Required"},
        {"another port of the site's host", Tunnel(otherPort, login), "HTTP/1.1 403 Forbidden"},
        {"another pane's site", Tunnel(otherSite, login), "HTTP/1.1 403 Forbidden"},
        {"another pane's site by name", Tunnel("localhost:" + QString::number(m_site.serverPort()), login),
         "HTTP/1.1 403 Forbidden"},
        {"a plain request to another port", "GET http://" + otherPort.toLatin1() + "/ HTTP/1.1\r\n" + login + "\r\n",
         "HTTP/1.1 403 Forbidden"},
        {"a plain request of another scheme",
         "GET ftp://" + SiteAuthority().toLatin1() + "/ HTTP/1.1\r\n" + login + "\r\n", "HTTP/1.1 400 Bad Request"},
        {"a request without its address", "GET / HTTP/1.1\r\n" + login + "\r\n", "HTTP/1.1 400 Bad Request"},
        {"a tunnel without a port", Tunnel("127.0.0.1", login), "HTTP/1.1 400 Bad Request"},
        {"another protocol", QByteArray("\x05\x01\x00\r\n\r\n", 7), "HTTP/1.1 400 Bad Request"},
    };
    for (const auto& refusal : cases) {
        SCOPED_TRACE(refusal.what);
        EXPECT_EQ(Status(Answer(refusal.said)), refusal.status);
    }
    EXPECT_EQ(Answer("CONNECT " + SiteAuthority().toLatin1() + " HTTP/1.1\r\n", true), "");
    // A head that never ends is closed, whatever of its answer the client may still read.
    Answer("GET http://x/ HTTP/1.1\r\nX: " + QByteArray(20000, 'x'));
    DeliverEvents();
    EXPECT_FALSE(other.hasPendingConnections());
    EXPECT_FALSE(samePlace.hasPendingConnections());
    EXPECT_FALSE(m_site.hasPendingConnections());
    EXPECT_EQ(m_proxy.Carried(), 0);
    EXPECT_EQ(m_proxy.Waiting(), 0);
}

// A tunnel to the site carries both ways, more than the proxy holds at once too, and the site's close closes the
// client; a pane that moves takes its pass to the new site and leaves the old one.
TEST_F(WebPaneProxy, ATunnelToThePanesSiteCarriesBothWays)
{
    QTcpSocket client;
    Connect(client);
    client.write(Tunnel(SiteAuthority(), Login(m_pass)) + "early ");
    QTcpSocket* site = Reached();
    ASSERT_TRUE(site);
    QByteArray heard;
    ASSERT_TRUE(Eventually([&] { return (heard += client.readAll()).contains("\r\n\r\n"); }));
    EXPECT_EQ(heard, "HTTP/1.1 200 Connection established\r\n\r\n");
    client.write("ping");
    QByteArray arrived;
    ASSERT_TRUE(Eventually([&] { return (arrived += site->readAll()) == "early ping"; }));
    EXPECT_EQ(m_proxy.Carried(), 1);

    const QByteArray much(1 << 20, 'x');
    site->write(much);
    site->disconnectFromHost();
    QByteArray answered;
    ASSERT_TRUE(Eventually([&] {
        answered += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ((answered + client.readAll()).size(), much.size());
    delete site;
    EXPECT_TRUE(Eventually([&] { return m_proxy.Carried() == 0; }));

    QTcpServer next;
    ASSERT_TRUE(next.listen(QHostAddress::LocalHost));
    m_proxy.Follow(m_pass.user, PageSite(QUrl(QString("http://127.0.0.1:%1/").arg(next.serverPort()))));
    EXPECT_EQ(Status(Answer(Tunnel(SiteAuthority(), Login(m_pass)))), "HTTP/1.1 403 Forbidden");
    QTcpSocket moved;
    Connect(moved);
    moved.write(Tunnel(QString("127.0.0.1:%1").arg(next.serverPort()), Login(m_pass)));
    EXPECT_TRUE(Eventually([&] { return next.hasPendingConnections(); }));
}

// A plain request goes to the site by its path, without the pane's pass, and both the site and the browser are told
// that the line closes after the answer: the next request of the browser's comes on a line of its own, and is judged
// as any.
TEST_F(WebPaneProxy, APlainRequestGoesWithoutThePassAndClosesAfterItsAnswer)
{
    QTcpSocket client;
    Connect(client);
    client.write("POST " + Site().toLatin1() + "form?a=1 HTTP/1.1\r\nHost: " + SiteAuthority().toLatin1() +
                 "\r\nProxy-Connection: keep-alive\r\n" + Login(m_pass) + "Content-Length: 4\r\n\r\nbody");
    QTcpSocket* site = Reached();
    ASSERT_TRUE(site);
    QByteArray asked;
    ASSERT_TRUE(Eventually([&] { return (asked += site->readAll()).endsWith("body"); }));
    EXPECT_EQ(asked, "POST /form?a=1 HTTP/1.1\r\nHost: " + SiteAuthority().toLatin1() +
                         "\r\nContent-Length: 4\r\nConnection: close\r\n\r\nbody");

    site->write("HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 2\r\n\r\nok");
    site->disconnectFromHost();
    QByteArray answer;
    ASSERT_TRUE(Eventually([&] {
        answer += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(answer + client.readAll(), "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    delete site;
}

namespace {

// A proxy that waits for at most four clients, and carries two connections.
class IdleClients : public WebPaneProxy {
protected:
    IdleClients() : WebPaneProxy({.request = std::chrono::hours(1), .waiting = 4, .carried = 2}) {}
};

// One that waits a moment only.
class SlowClients : public WebPaneProxy {
protected:
    SlowClients() : WebPaneProxy({.request = std::chrono::milliseconds(200)}) {}
};

bool Closed(const QTcpSocket& client)
{
    return client.state() == QAbstractSocket::UnconnectedState;
}

} // namespace

// However many clients another process opens and leaves idle, a newer one closes the oldest beyond the few that may
// wait. The connections that the proxy carries are bounded too, and the browser hears why.
TEST_F(IdleClients, CloseTheOldestBeyondAFew)
{
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 6; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        Connect(*idle.back());
        if (i < 4)
            ASSERT_TRUE(Eventually([&] { return m_proxy.Waiting() == i + 1; }));
        else
            ASSERT_TRUE(Eventually([&] { return Closed(*idle[i - 4]); }));
    }
    EXPECT_EQ(m_proxy.Waiting(), 4);
    for (int i = 2; i < 6; ++i)
        EXPECT_FALSE(Closed(*idle[i])) << i;

    std::vector<std::unique_ptr<QTcpSocket>> tunnels;
    for (int i = 0; i < 2; ++i) {
        tunnels.push_back(std::make_unique<QTcpSocket>());
        Connect(*tunnels.back());
        tunnels.back()->write(Tunnel(SiteAuthority(), Login(m_pass)));
        ASSERT_TRUE(Reached());
    }
    EXPECT_EQ(m_proxy.Carried(), 2);
    EXPECT_EQ(Status(Answer(Tunnel(SiteAuthority(), Login(m_pass)))), "HTTP/1.1 503 Service Unavailable");
}

namespace {

// A proxy that carries four connections: the whole for a pane alone, two for each of two.
class SharedProxy : public WebPaneProxy {
protected:
    SharedProxy() : WebPaneProxy({.carried = 4}) {}

    // A new tunnel of that pane's to the site, which the proxy carries or refuses.
    bool Carries(const SiteProxy::Pass& pass, const QString& to, QTcpServer& site)
    {
        auto& tunnel = m_tunnels.emplace_back(std::make_unique<QTcpSocket>());
        tunnel->connectToHost(QHostAddress::LocalHost, m_port);
        tunnel->write(Tunnel(to, Login(pass)));
        QByteArray heard;
        if (!Eventually([&] { return (heard += tunnel->readAll()).contains("\r\n\r\n"); }))
            return false;
        if (Status(heard) != "HTTP/1.1 200 Connection established") {
            EXPECT_EQ(Status(heard), "HTTP/1.1 503 Service Unavailable");
            return false;
        }
        return Eventually([&] { return site.hasPendingConnections(); }) && site.nextPendingConnection();
    }
    bool Closed(size_t tunnel)
    {
        return Eventually([&] { return m_tunnels[tunnel]->state() == QAbstractSocket::UnconnectedState; });
    }

    std::vector<std::unique_ptr<QTcpSocket>> m_tunnels;
};

} // namespace

// A page that opens all that it can fills only its pane's share; a pane that opens later still reaches its own site,
// in the room of the oldest connections of the pane that had taken the whole, and a pane that has gone gives way
// first.
TEST_F(SharedProxy, APaneCarriesOnlyItsShare)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Carries(m_pass, SiteAuthority(), m_site)) << "alone, the pane may take the whole";
    EXPECT_FALSE(Carries(m_pass, SiteAuthority(), m_site)) << "beyond the whole";

    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress("127.0.0.2")));
    const QString otherSite = QString("127.0.0.2:%1").arg(other.serverPort());
    const SiteProxy::Pass otherPane = m_proxy.Admit(PageSite(QUrl("http://" + otherSite + "/")));
    ASSERT_EQ(m_proxy.CarriedShare(), 2);
    EXPECT_TRUE(Carries(otherPane, otherSite, other));
    EXPECT_TRUE(Closed(0)) << "the first pane's oldest";
    EXPECT_TRUE(Carries(otherPane, otherSite, other));
    EXPECT_TRUE(Closed(1));
    EXPECT_FALSE(Carries(otherPane, otherSite, other)) << "beyond the second pane's share";
    EXPECT_FALSE(Carries(m_pass, SiteAuthority(), m_site)) << "beyond the first pane's share";
    EXPECT_EQ(m_proxy.Carried(), 4);
    for (size_t kept : {2, 3, 5, 6})
        EXPECT_EQ(m_tunnels[kept]->state(), QAbstractSocket::ConnectedState) << kept;

    m_proxy.Forget(otherPane.user);
    EXPECT_TRUE(Carries(m_pass, SiteAuthority(), m_site));
    EXPECT_TRUE(Closed(5)) << "the gone pane's oldest";
    EXPECT_EQ(m_tunnels[2]->state(), QAbstractSocket::ConnectedState);
    m_tunnels.clear();
    EXPECT_TRUE(Eventually([&] { return m_proxy.Carried() == 0; }));
}

// A client that says nothing, or its request in pieces, is closed once its moment is over.
TEST_F(SlowClients, AreClosedAfterTheirMoment)
{
    QTcpSocket silent;
    Connect(silent);
    QTcpSocket slow;
    Connect(slow);
    slow.write("CONNECT ");
    EXPECT_TRUE(Eventually([&] { return Closed(silent) && Closed(slow); }));
    EXPECT_TRUE(Eventually([&] { return m_proxy.Waiting() == 0; }));
}

// Where the system names a proxy of the user's for the site, the line goes through it, as a tunnel: also to an http
// site, which a proxy that keeps its tunnels to https refuses.
TEST_F(WebPaneProxy, ASiteBehindTheUsersProxyIsReachedThroughIt)
{
    QTcpServer usersProxy;
    ASSERT_TRUE(usersProxy.listen(QHostAddress("127.0.0.5")));
    qputenv("http_proxy", QString("http://127.0.0.5:%1").arg(usersProxy.serverPort()).toLatin1());
    const auto restore = qScopeGuard([] { qunsetenv("http_proxy"); });
    m_proxy.Follow(m_pass.user, PageSite(QUrl("http://news.example/")));

    QTcpSocket client;
    Connect(client);
    client.write("GET http://news.example/ HTTP/1.1\r\nHost: news.example\r\n" + Login(m_pass) + "\r\n");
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
    EXPECT_EQ(Status(heard + client.readAll()), "HTTP/1.1 403 Forbidden");
}

// A pane's site is its host, however written, on the port of its address and on the web's own; a local page's is its
// folder, and reaches nothing of the net.
TEST(PageSite, IsTheHostOnItsPortAndTheWebsOwn)
{
    const struct {
        const char* site;
        const char* address;
        bool reaches;
    } cases[] = {
        {"http://News.Example:8080/a", "https://news.example./b", true},
        {"http://News.Example:8080/a", "http://news.example:8080/", true},
        {"http://News.Example:8080/a", "ws://NEWS.example/", true},
        {"http://News.Example:8080/a", "http://news.example:8081/", false},
        {"http://News.Example:8080/a", "http://other.example:8080/", false},
        {"http://News.Example:8080/a", "ftp://news.example/", false},
        {"http://例子.example/", "http://xn--fsqu00a.example/", true},
        {"http://[::1]:9000/", "http://[0:0::1]:9000/", true},
        {"http://127.0.0.1:9000/", "http://127.0.0.1:9001/", false},
        {"http://127.0.0.1:9000/", "http://localhost:9000/", false},
        {"https://127.0.0.1/", "http://127.0.0.1/", true},
        {"file:///pages/adverts/index.htm", "http://127.0.0.1/", false},
        {"ftp://127.0.0.1/", "http://127.0.0.1/", false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(PageSite(QUrl(item.site)).Reaches(QUrl(item.address)), item.reaches)
            << item.site << " " << item.address;
    EXPECT_EQ(PageSite(QUrl("http://[::1]:9000/")).PolicySources().first(), "http://[::1]:9000");
    EXPECT_TRUE(PageSite(QUrl("file:///pages/adverts/index.htm")).PolicySources().isEmpty());
}

// No inherited switch chooses another way out for the engine than the panes' proxy; the others stay as they were.
TEST(GuardedEngineFlags, DropEveryInheritedWayOut)
{
    const QByteArray guards = "--proxy-server=http://127.0.0.1:4000 --proxy-bypass-list=<-loopback> "
                              "--force-webrtc-ip-handling-policy=disable_non_proxied_udp "
                              "--disable-blink-features=WebTransport --disable-shared-workers";
    const struct {
        QByteArray inherited;
        QByteArray flags;
    } cases[] = {
        {"", guards},
        {"--no-proxy-server --proxy-auto-detect --proxy-server=socks5://evil:1 --proxy-pac-url=http://x/p.pac", guards},
        {"-proxy-server=a --proxy-bypass-list=* --force-webrtc-ip-handling-policy=default --disable-gpu",
         "--disable-gpu " + guards},
        {"\"--proxy-server=a b\" \"--lang=zh CN\" --disable-shared-workers", "\"--lang=zh CN\" " + guards},
        {"--disable-gpu -- --no-proxy-server", "--disable-gpu " + guards + " -- --no-proxy-server"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(GuardedEngineFlags(item.inherited, 4000), item.flags) << item.inherited.toStdString();
}

// The browser's own way out, as the engine was started with it: it serves the browser of a pane while the pane is
// there, and nobody without the pane's pass.
TEST(WebPaneProxyOfTheBrowser, ServesOnlyThePanesOwnBrowser)
{
    if (!RealBrowserRuns())
        GTEST_SKIP() << "The browser engine does not run under the address checker";
    UseRealBrowser();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-proxy-server");
    practice::WebServer server;
    server.Listen();
    auto pane = std::make_unique<WebPane>();
    pane->resize(640, 480);
    ASSERT_TRUE(LoadPage(*pane, server.Address("index.html")));
    const QRegularExpressionMatch proxy = QRegularExpression("^--proxy-server=http://127\\.0\\.0\\.1:(\\d+) ")
                                              .match(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"));
    ASSERT_TRUE(proxy.hasMatch()) << qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").toStdString();
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, proxy.captured(1).toUShort());
    client.write(Tunnel(QString("127.0.0.1:%1").arg(server.Port()), {}));
    QByteArray heard;
    ASSERT_TRUE(Eventually([&] { return (heard += client.readAll()).contains("\r\n\r\n"); }));
    EXPECT_EQ(Status(heard), "HTTP/1.1 407 Proxy Authentication Required");
}

// A page of a loopback site reaches no other server of the machine, another pane's site among them: not from itself,
// not from a blank frame that its script makes and uses at once, and not by a peer connection's relay over TCP.
TEST(WebPaneProxyOfTheBrowser, APageReachesNoOtherPortNorAnotherPanesSite)
{
    if (!RealBrowserRuns())
        GTEST_SKIP() << "The browser engine does not run under the address checker";
    UseRealBrowser();
    practice::WebServer server;
    server.Listen();
    practice::LoggingHost neighbour;
    neighbour.ListenOn(QHostAddress::LocalHost);
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::vector<QTcpSocket*> reachedSilent;
    QObject::connect(&silent, &QTcpServer::newConnection,
                     [&] { reachedSilent.push_back(silent.nextPendingConnection()); });
    server.SetNeighbours({neighbour.Port()});

    WebPane other;
    other.resize(320, 240);
    ASSERT_TRUE(LoadPage(other, neighbour.Origin() + "/own.html"));
    WebPane pane;
    pane.resize(640, 480);
    ASSERT_TRUE(LoadPage(pane, server.Address(QString("probing.html?ports=%1").arg(silent.serverPort()))));
    const auto probed = [&] {
        return std::ranges::find_if(server.Targets(),
                                    [](const QByteArray& target) { return target.startsWith("/probed.html"); });
    };
    ASSERT_TRUE(Eventually([&] { return probed() != server.Targets().end(); }));
    EXPECT_EQ(*probed(), "/probed.html?reached=");
    DeliverEvents();
    EXPECT_FALSE(std::ranges::any_of(neighbour.Targets(), [](const QByteArray& target) {
        return target.startsWith("/probe");
    })) << neighbour.Targets().join(' ').toStdString();
    EXPECT_TRUE(reachedSilent.empty());
}
