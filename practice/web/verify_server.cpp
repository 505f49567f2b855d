#include "practice/web/verify_server.h"

namespace practice {

std::optional<HttpServer::Reply> VerifyServer::Answer(const QByteArray&, const QByteArray&)
{
    if (options.silent)
        return std::nullopt;
    const QByteArray body = !options.body.isEmpty()
                                ? options.body
                                : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<verify>\r\n<ret>\r\n<code>" +
                                      options.code + "</code>\r\n<msg>" + options.message.toUtf8() +
                                      "</msg>\r\n</ret>\r\n</verify>\r\n";
    return Reply{QByteArray::number(options.status) + " Answer", "text/xml", body};
}

} // namespace practice
