// A loopback host of another site, such as 127.0.0.2, that answers every request with nothing and keeps its target:
// what reached it of a page that may reach only its own site.
#pragma once

#include "practice/web/http_server.h"

namespace practice {

class LoggingHost : public HttpServer {
public:
    explicit LoggingHost(QObject* parent = nullptr) : HttpServer(parent) {}

    // http://address:port, without a slash.
    QString Origin() const;

private:
    std::optional<Reply> Answer(const QByteArray& method, const QByteArray& target) override;
};

} // namespace practice
