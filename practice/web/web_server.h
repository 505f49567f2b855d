// A loopback web server with the few pages that the terminal's web view is tried on: two pages to go back and
// forth between, a login form, and links of every kind, command links among them.
#pragma once

#include "practice/web/http_server.h"

namespace practice {

class WebServer : public HttpServer {
public:
    // http://127.0.0.1:port/ and the page.
    QString Address(const QString& page = "index.html") const;

private:
    std::optional<Reply> Answer(const QByteArray& method, const QByteArray& target) override;
};

} // namespace practice
