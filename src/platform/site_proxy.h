// The browser engine's one way out: an HTTP proxy on loopback that carries a connection only for the browser of a web
// pane that is open, and only to that pane's site. The panes' guards are asked about every request of a page, but not
// about what a peer connection opens, such as its relay over TCP: that stops here, with everything else that would
// leave a pane's site. webpane.so holds the one of the process, and starts the engine with it.
#pragma once

#include "platform/page_site.h"

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;

// Each pane's browser logs in to it with a pass of its own (Basic, RFC 7617), which its page gives when the proxy
// asks: so the proxy knows the pane of each connection, and serves no other process, of this user or another. It
// takes a tunnel (CONNECT) and a plain http request in absolute form, to a host and port of that pane's site
// (PageSite), and goes out through the user's own proxy where the system names one for that host, else directly;
// then it copies the bytes both ways until either side closes. A plain request goes out without the pass and asks
// the site to close the line after its answer, so that every request on a line of the browser is judged here.
//
// A client has a few seconds to say its whole request, and a bounded number may be waiting at once: a newer one
// closes the oldest, so that idle clients of another process hold nothing for long. The connections that it carries
// are bounded by a share of the process's descriptors, so that the program's own lines, files and windows never run
// out of them. That whole is divided equally among the panes that are open, and a pane's connection beyond its share
// is refused (503): so the shares never add up to more than the whole, and a page that opens all it can (a loop of
// requests, web sockets, a peer connection's relays) takes only its own pane's share, while every other pane still
// finds its own. Equal shares suit the few panes that a program shows, none of which knows what the others will need.
// A pane alone may take the whole; when another opens and finds it taken, the oldest connection of the pane furthest
// beyond its new share (or of a pane that has gone) is closed for it, so that the order in which panes open never
// leaves one without its share. It serves on a thread of its own, so that a page's connection never waits on the
// window, nor the window on it; it has no part in the program's own connections.
class SiteProxy {
public:
    struct Limits {
        // From a client's connection to its whole request.
        std::chrono::milliseconds request = std::chrono::seconds(5);
        // From an admitted request to the site's acceptance of the connection.
        std::chrono::milliseconds connect = std::chrono::seconds(30);
        // Clients whose request is not yet whole.
        int waiting = 32;
        // Connections carried at once; 0 for a share of the descriptors that the process may open.
        int carried = 0;
    };
    struct Pass {
        QString user;
        QString password;
    };
    // What the proxy says when it asks for a pass.
    static constexpr char kRealm[] = "kqv panes";

    SiteProxy();
    explicit SiteProxy(Limits limits) : m_limits(limits) {}
    ~SiteProxy();
    SiteProxy(const SiteProxy&) = delete;
    SiteProxy& operator=(const SiteProxy&) = delete;

    // Listens on loopback at a port that the system chooses, once; the port, or 0 when none was free.
    quint16 Listen();
    // Closes the connections that it still copies.
    void Stop();

    // A new pane, which keeps to the site, and the pass of its browser; it follows the pane to another site.
    Pass Admit(const PageSite& site);
    void Follow(const QString& user, const PageSite& site);
    // Its connections still open go on; no new one is taken.
    void Forget(const QString& user);

    // Clients waiting for their request to be whole, and connections carried or being made.
    int Waiting() const { return m_waitingCount; }
    int Carried() const { return m_carriedCount; }
    int CarriedLimit() const { return m_carriedLimit; }
    // What each open pane may carry at once.
    int CarriedShare() const;

private:
    class Line;
    friend class Line;

    // The pane whose pass a header gives.
    struct Passed {
        QString user;
        PageSite site;
    };

    void Serve(QTcpSocket* client);
    // Whether the pane may have one more connection carried, once the connection of another pane beyond its share
    // has made room for it where the whole is taken.
    bool MakeRoomFor(const QString& pane);
    // Nothing for no pane's pass.
    std::optional<Passed> PaneOf(QByteArrayView authorization) const;

    Limits m_limits;
    std::unique_ptr<QThread> m_thread;
    QTcpServer* m_server = nullptr; // lives in m_thread, with every line
    quint16 m_port = 0;
    int m_carriedLimit = 0;
    std::atomic<int> m_waitingCount = 0;
    std::atomic<int> m_carriedCount = 0;
    mutable QMutex m_mutex;
    struct Pane {
        QByteArray password;
        PageSite site;
    };
    std::map<QString, Pane> m_panes; // by user
    quint64 m_lastPane = 0;
    std::atomic<int> m_openPanes = 0;
    // On the proxy's thread.
    std::vector<Line*> m_waitingLines;                    // oldest first
    std::map<QString, std::vector<Line*>> m_carriedLines; // by user, oldest first, while it has any
};

// The switches with which the browser engine starts, from those that QTWEBENGINE_CHROMIUM_FLAGS gives it: none that
// would choose another way out (no proxy, another proxy, a script that picks one, hosts that go past it), then the
// panes' proxy at that port for every host, loopback too, and the switches that close the ways that no proxy sees.
QByteArray GuardedEngineFlags(const QByteArray& inherited, quint16 proxyPort);
