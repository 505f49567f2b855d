// A broker's website on loopback, as far as the binding of a website user goes: GET of any path answers with
// <verify><ret><code/><msg/></ret></verify>, or as the options say.
#pragma once

#include "practice/web/http_server.h"

namespace practice {

class VerifyServer : public HttpServer {
public:
    struct Options {
        int status = 200;
        QByteArray code = "0";
        QString message = "网站用户绑定成功";
        bool silent = false; // reads the request and never answers
        QByteArray body;     // in place of the usual reply when not empty
    };

    explicit VerifyServer(QObject* parent = nullptr) : HttpServer(parent) {}

    Options options;

private:
    std::optional<Reply> Answer(const QByteArray& method, const QByteArray& target) override;
};

} // namespace practice
