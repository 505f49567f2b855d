// The default installation in the test's directory, its practice servers running, and the terminal's settings loaded.
#pragma once

#include "practice/servers.h"
#include "support/environment.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/quote_session/quote_session.h"

class InstalledTest : public testing::Test {
protected:
    explicit InstalledTest(int securities = practice::MarketOptions::kFewestSecurities);
    ~InstalledTest() override;

    practice::Servers& Servers() { return m_servers; }
    practice::QuoteServer& Quotes() { return m_servers.Quotes(); }
    practice::Market& Prices() { return m_servers.Prices(); }

    // Changes a key of connect.cfg and reads the file again.
    static void Configure(const QString& section, const QString& key, const QString& value);

    // As a guest and without a dialog; then loads g_stockTable anew. A failure ends the test.
    void LogIn();
    // As after 脱机运行: the lines are closed, and g_stockTable is loaded anew from what a login has left.
    void GoOffline();

    // For a test that starts the whole application, which makes a session of its own.
    void EndSession() { m_session.reset(); }

    // Of a security that the table must have.
    static stock_code_record* Record(const QString& code, int market = MARKET_SH);
    static StockIndex Index(const QString& code, int market = MARKET_SH);

private:
    practice::Servers m_servers;
    std::optional<CQuoteSession> m_session{std::in_place};
};
