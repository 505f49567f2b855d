#include "practice/web/verify_server.h"

#include <QTcpSocket>

namespace practice {

namespace {

constexpr qsizetype kMaxRequest = 16 * 1024;

} // namespace

VerifyServer::VerifyServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                const QByteArray request = socket->peek(kMaxRequest);
                if (request.contains("\r\n\r\n"))
                    Answer(*socket, socket->readAll());
                else if (request.size() >= kMaxRequest)
                    socket->abort();
            });
        }
    });
}

bool VerifyServer::Listen(uint16_t port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void VerifyServer::Answer(QTcpSocket& socket, const QByteArray& request)
{
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    m_targets << words.value(1);
    if (options.silent)
        return;
    const QByteArray body = !options.body.isEmpty()
                                ? options.body
                                : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<verify>\r\n<ret>\r\n<code>" +
                                      options.code + "</code>\r\n<msg>" + options.message.toUtf8() +
                                      "</msg>\r\n</ret>\r\n</verify>\r\n";
    socket.write("HTTP/1.1 " + QByteArray::number(options.status) + " Answer\r\nContent-Type: text/xml\r\n" +
                 "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket.disconnectFromHost();
}

} // namespace practice
