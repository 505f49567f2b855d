// A loopback HTTP server that answers each request with one reply and closes the line: what the practice web servers
// share. A request waits until its header is whole; one longer than kLongestRequest closes the line.
#pragma once

#include <QByteArrayList>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>

#include <chrono>
#include <optional>
#include <vector>

class QTcpSocket;

namespace practice {

class HttpServer : public QObject {
public:
    static constexpr qsizetype kLongestRequest = 16 * 1024;

    struct Reply {
        QByteArray status; // "200 OK"
        QByteArray contentType;
        QByteArray body;
        bool closesLine = false;            // with no answer, as a line that drops
        QByteArray location;                // of a redirect
        QByteArray authenticate;            // of a refusal that asks for a login: its WWW-Authenticate
        std::chrono::milliseconds after{0}; // as a site that is slow to answer
    };

    // Port 0 takes a free one; so does a port that is taken, when `orFree` says.
    bool Listen(quint16 port = 0, bool orFree = false);
    // On a free port of another loopback address, such as 127.0.0.2: a host that is another site.
    bool ListenOn(const QHostAddress& address) { return m_server.listen(address); }
    quint16 Port() const { return m_server.serverPort(); }
    QHostAddress ServerAddress() const { return m_server.serverAddress(); }
    // Refuses new lines from now on.
    void Close() { m_server.close(); }
    // The method's target (path and query) of every request so far, as they came.
    const QByteArrayList& Targets() const { return m_targets; }
    // From now on the answers to the requests for that path wait, until they are let go: a site that a test makes slow.
    void HoldAnswers(const QByteArray& path) { m_heldPath = path; }
    void LetHeldAnswersGo();

protected:
    explicit HttpServer(QObject* parent = nullptr);

    // Nothing leaves the line open and silent.
    virtual std::optional<Reply> Answer(const QByteArray& method, const QByteArray& target) = 0;

private:
    void Read(QTcpSocket& socket);
    static void Send(QTcpSocket& socket, const Reply& reply);

    QTcpServer m_server;
    QByteArrayList m_targets;
    QByteArray m_heldPath;
    std::vector<std::pair<QPointer<QTcpSocket>, Reply>> m_heldAnswers;
};

} // namespace practice
