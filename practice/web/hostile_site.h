// The pages of a hostile site, which try every way that a page, its frames and its workers have of sending what the
// user typed (or the program filled in) to another host, named by "?other=http://127.0.0.2:port", and of running a
// command link without the user's own act. Each page asks its own site for "/sent?what" once it has tried "what", so
// that a test knows when to read the other host's log. hostile.html links them all.
#pragma once

#include "practice/web/http_server.h"

class QUrl;

namespace practice {

constexpr char kHangingPath[] = "/hang";

// Empty when the path is none of them. Their picture "/hang" is one that WebServer never answers, so that a page that
// shows it never finishes loading.
std::optional<HttpServer::Reply> HostilePage(const QUrl& url);

} // namespace practice
