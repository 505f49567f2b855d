// A loopback web server with the few pages that the terminal's web view is tried on: two pages to go back and
// forth between, a login form, and links of every kind, command links among them.
#pragma once

#include <QTcpServer>

#include <vector>

namespace practice {

class WebServer : public QObject {
public:
    WebServer();

    [[nodiscard]] bool StartAt(quint16 port);
    quint16 Port() const { return m_server.serverPort(); }
    // http://127.0.0.1:port/ and the page.
    QString Address(const QString& page = "index.html") const;
    // The paths asked for, with their queries, in order.
    const std::vector<QString>& Requests() const { return m_requests; }

private:
    void Serve(QTcpSocket* socket);

    QTcpServer m_server;
    std::vector<QString> m_requests;
};

} // namespace practice
