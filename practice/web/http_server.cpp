#include "practice/web/http_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace practice {

HttpServer::HttpServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(*socket); });
        }
    });
}

bool HttpServer::Listen(quint16 port, bool orFree)
{
    return m_server.listen(QHostAddress::LocalHost, port) ||
           (orFree && port != 0 && m_server.listen(QHostAddress::LocalHost));
}

void HttpServer::Read(QTcpSocket& socket)
{
    const QByteArray request = socket.peek(kLongestRequest);
    if (!request.contains("\r\n\r\n")) {
        if (request.size() >= kLongestRequest)
            socket.abort();
        return;
    }
    socket.readAll();
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    m_targets << words.value(1);
    const std::optional<Reply> reply = Answer(words.value(0), words.value(1));
    if (!reply)
        return;
    if (!m_heldPath.isEmpty() && words.value(1).split('?').front() == m_heldPath) {
        m_heldAnswers.emplace_back(&socket, *reply);
        return;
    }
    if (reply->after > std::chrono::milliseconds(0))
        return QTimer::singleShot(reply->after, &socket, [&socket, reply = *reply] { Send(socket, reply); });
    Send(socket, *reply);
}

void HttpServer::LetHeldAnswersGo()
{
    m_heldPath.clear();
    for (const auto& [socket, reply] : std::exchange(m_heldAnswers, {}))
        if (socket)
            Send(*socket, reply);
}

void HttpServer::Send(QTcpSocket& socket, const Reply& reply)
{
    if (reply.closesLine)
        return socket.abort();
    const QByteArray location = reply.location.isEmpty() ? QByteArray() : "\r\nLocation: " + reply.location;
    const QByteArray authenticate =
        reply.authenticate.isEmpty() ? QByteArray() : "\r\nWWW-Authenticate: " + reply.authenticate;
    socket.write("HTTP/1.1 " + reply.status + location + authenticate + "\r\nContent-Type: " + reply.contentType +
                 "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                 reply.body);
    socket.disconnectFromHost();
}

} // namespace practice
