// Every practice server on one market, for kqv-practice and for tests.
#pragma once

#include "practice/centre/trading_centre.h"
#include "practice/market/market.h"
#include "practice/net/tcp_server.h"

#include <vector>

namespace practice {

class Servers {
public:
    explicit Servers(const MarketOptions& options = {});

    // Listens on free loopback ports and writes them into the home directory's connect.cfg, keeping its other keys.
    [[nodiscard]] bool Start(const QString& homeDirectory);

    Market& Prices() { return m_market; }
    TradingCentre& Centre() { return m_centre; }

private:
    struct Host {
        const char* section; // of connect.cfg
        const char* name;
        TcpServer* server;
    };
    std::vector<Host> Hosts();

    Market m_market;
    TradingCentre m_centre{m_market};
};

} // namespace practice
