// A terminal without its windows, started from the default installation and logged in to the practice servers.
// It needs the workspace library, so it serves the tests of that folder and of those above it.
#pragma once

#include "support/terminal/installed.h"

#include <memory>

// Answers go to RouteAnswer, as under the main frame. Each market has about a hundred securities; for more, or to
// change a server or connect.cfg first, give the constructor Options and call LogIn() yourself.
class OnlineTest : public InstalledTest {
protected:
    struct Options {
        int securities = practice::MarketOptions::kFewestSecurities;
        bool logIn = true;
    };

    OnlineTest() : OnlineTest(Options{}) {}
    explicit OnlineTest(const Options& options);
    ~OnlineTest() override;

    // As a window asks for it; the quote is then in g_stockTable too. Empty when no answer comes.
    static std::optional<quote_snapshot> FetchQuote(const stock_code_record* stock);

private:
    std::unique_ptr<QObject> m_router;
};
