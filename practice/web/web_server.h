// A loopback web server with the few pages that the terminal's web view is tried on: two pages to go back and
// forth between, a login form, links of every kind, command links among them, and two pages whose script and hidden
// frame go to command links by themselves (scripted.html, framed.html), and the hostile pages that try what a user's
// key, a document written anew, a window of their own and a peer connection might do (focusing.html, stealing.html,
// which sends what is typed to localhost, the other site, rewritten.html, opening.html, peering.html, and
// probing.html, which tries the other servers of the machine), a page that would rather stay (staying.html), one whose
// script never returns (busy.html), one that is slow to come and never finishes loading (slow.html), one that keeps as
// many requests open as it can (crowding.html), one that asks the user things as it loads (asking.html) and one whose
// site asks for a login (locked.html); and the broker's pages of the trading library: its services
// (broker.html?who=account), a stock's diagnosis (diagnosis.html?code=), an account's (account.html) and a stock's news
// (related.html). The pages of practice/web/hostile_site.h come from it too.
#pragma once

#include "practice/web/http_server.h"

#include <vector>

namespace practice {

class WebServer : public HttpServer {
public:
    // Where the links of scripted.html and framed.html lie: stock, newName, script, outside, file, then the button
    // prize, an SVG link to a script and a form that sends to one, each 240 x 24 pixels at the left, one pitch below
    // the other.
    static constexpr int kFirstLinkTop = 80;
    static constexpr int kLinkPitch = 32;

    // http://127.0.0.1:port/ and the page.
    QString Address(const QString& page = "index.html") const;
    // The other servers of the machine, which probing.html tries to reach.
    void SetNeighbours(std::vector<quint16> ports) { m_neighbours = std::move(ports); }

private:
    std::optional<Reply> Answer(const QByteArray& method, const QByteArray& target) override;

    std::vector<quint16> m_neighbours;
};

} // namespace practice
