// A broker's website on loopback, as far as the binding of a website user goes: GET of any path answers with
// <verify><ret><code/><msg/></ret></verify>, or as the options say.
#pragma once

#include <QByteArrayList>
#include <QTcpServer>

namespace practice {

class VerifyServer : public QObject {
public:
    struct Options {
        int status = 200;
        QByteArray code = "0";
        QString message = "网站用户绑定成功";
        bool silent = false; // reads the request and never answers
        QByteArray body;     // in place of the usual reply when not empty
    };

    explicit VerifyServer(QObject* parent = nullptr);

    // Port 0 takes a free one.
    bool Listen(uint16_t port = 0);
    uint16_t Port() const { return m_server.serverPort(); }
    // The path and query of every request so far, as they came.
    const QByteArrayList& Targets() const { return m_targets; }

    Options options;

private:
    void Answer(QTcpSocket& socket, const QByteArray& request);

    QTcpServer m_server;
    QByteArrayList m_targets;
};

} // namespace practice
