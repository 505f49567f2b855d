#include "practice/web/logging_host.h"

namespace practice {

QString LoggingHost::Origin() const
{
    return QString("http://%1:%2").arg(ServerAddress().toString()).arg(Port());
}

std::optional<HttpServer::Reply> LoggingHost::Answer(const QByteArray&, const QByteArray&)
{
    return Reply{"200 OK", "text/plain", {}};
}

} // namespace practice
