// Every practice server on one market, for kqv-practice and for tests.
#pragma once

#include "practice/centre/trading_centre.h"
#include "practice/market/market.h"
#include "practice/quote/ext_server.h"
#include "practice/quote/quote_server.h"
#include "practice/quote/user_server.h"
#include "practice/web/info_server.h"
#include "practice/web/verify_server.h"
#include "practice/web/web_server.h"

#include <vector>

class Profile;

namespace practice {

class Servers {
public:
    explicit Servers(const MarketOptions& options = {});

    // Listens on free loopback ports and writes them into the home directory's connect.cfg, keeping its other keys,
    // with the trading centre's accounts; and the broker's web pages on the web server into the broker's
    // configuration file, unless the installation names others.
    // A later start there takes the same ports while they are free, so that a running terminal finds them again.
    [[nodiscard]] bool Start(const QString& homeDirectory);
    // Why Start failed, in the user's words.
    const QString& Failure() const { return m_failure; }

    Market& Prices() { return m_market; }
    // The primary quote host, and the one that clients turn to next.
    QuoteServer& Quotes() { return m_quotes; }
    QuoteServer& SecondQuotes() { return m_secondQuotes; }
    ExtServer& Ext() { return m_ext; }
    // It knows the centre's fund accounts and shareholders.
    UserServer& Users() { return m_users; }
    TradingCentre& Centre() { return m_centre; }
    VerifyServer& Website() { return m_website; }
    // Its first page is the web view's, unless connect.cfg names another.
    WebServer& Web() { return m_web; }
    // The information host of the financial-news view and the assist bar's information pages.
    InfoServer& Information() { return m_information; }

private:
    struct Host {
        const char* section; // of connect.cfg
        const char* name;
        TcpServer* server;
    };
    std::vector<Host> Hosts();
    bool IsTradePassword(const QString& account, const QString& password);
    bool StartInformation(Profile& config, quint16 formerPort);
    bool ConfigureBrokerPages(const QString& homeDirectory, const Profile& config);

    Market m_market;
    QuoteServer m_quotes{m_market};
    QuoteServer m_secondQuotes{m_market};
    ExtServer m_ext{m_market};
    UserServer m_users;
    TradingCentre m_centre{m_market};
    VerifyServer m_website;
    WebServer m_web;
    InfoServer m_information{m_market};
    QString m_failure;
};

} // namespace practice
