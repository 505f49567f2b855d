// The browser engine's one way out: a SOCKS5 proxy on loopback that takes a connection only to the site of a web pane
// that is open. The panes' guard is asked about every request of a page, but not about what a peer connection opens,
// such as its relay over TCP: that stops here, with everything else that would leave the panes' sites.
// webpane.so holds the one of the process, and starts the engine with it.
#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

#include <map>
#include <memory>

class QTcpServer;
class QTcpSocket;

// It speaks RFC 1928 without authentication, CONNECT only, to the host name or address that the engine gives, and
// goes out through the user's own proxy where the system names one for that host, else directly; then it copies the
// bytes both ways until either side closes. It serves on a thread of its own, so that a page's connection never waits
// on the window, nor the window on it; it has no part in the program's own connections.
class SiteProxy {
public:
    SiteProxy() = default;
    ~SiteProxy();
    SiteProxy(const SiteProxy&) = delete;
    SiteProxy& operator=(const SiteProxy&) = delete;

    // Listens on loopback at a port that the system chooses, once; the port, or 0 when none was free.
    quint16 Listen();
    // Closes the connections that it still copies.
    void Stop();

    // A pane's site is the host of the address that it was told to show, as its guard compares it. Two panes may
    // show the same site: it stays until both have left it. An empty host joins nothing.
    void Join(const QString& host);
    void Leave(const QString& host);
    // Whether a connection may go to that host: a name or an address, as a URL or the engine writes it.
    bool Admits(const QString& host) const;

private:
    void Serve(QTcpSocket* client);
    void ConnectOut(QTcpSocket* client, const QString& host, quint16 port, const QByteArray& early);

    std::unique_ptr<QThread> m_thread;
    QTcpServer* m_server = nullptr; // lives in m_thread, with every socket of the connections
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    std::map<QString, int> m_sites; // how many panes show each
};
