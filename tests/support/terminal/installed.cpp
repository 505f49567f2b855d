#include "support/terminal/installed.h"

#include "support/terminal/securities.h"
#include "terminal/core/common/market_state.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/login/login_sequence.h"
#include "terminal/quote_session/startup.h"

#include <stdexcept>

namespace {

void Require(bool condition, const QString& problem)
{
    if (!condition)
        throw std::runtime_error(problem.toStdString());
}

} // namespace

InstalledTest::InstalledTest(int securities) : m_servers({.securities = securities})
{
    ResetMarketState();
    const QString home = LayOutInstallation();
    Require(m_servers.Start(home), "The practice servers did not start");
    SetUpDirectories(home);
    LoadTerminalSettings();
    g_sessionUser = kGuestName;
    g_sessionPassword.clear();
    g_isGuest = true;
    g_tradeVerified = g_userHostLoggedIn = g_dsOnline = false;
}

InstalledTest::~InstalledTest()
{
    ResetMarketState();
}

void InstalledTest::Configure(const QString& section, const QString& key, const QString& value)
{
    Profile config(ConnectConfigPath());
    config.SetText(section, key, value);
    Require(config.Save(), "connect.cfg was not written");
    LoadConnectConfig();
}

void InstalledTest::LogIn()
{
    QString status;
    CLoginSequence login;
    QObject::connect(&login, &CLoginSequence::StatusChanged, [&status](const QString& text) { status = text; });
    login.Start();
    const bool ended = Eventually([&login] { return !login.IsRunning(); });
    Require(ended && g_isOnline, "The login failed: " + status);
    Require(LoadMarketData(), "The security table did not load");
}

void InstalledTest::GoOffline()
{
    g_quoteConn->Disconnect();
    g_dsConn->Disconnect();
    g_isOnline = g_dsOnline = false;
    g_offlineMode = true;
    Require(LoadMarketData(), "The security table did not load");
}

stock_code_record* InstalledTest::Record(const QString& code, int market)
{
    return g_stockTable->GetRecord(Index(code, market));
}

StockIndex InstalledTest::Index(const QString& code, int market)
{
    const StockIndex stock = g_stockTable->FindIndex(code, market);
    Require(stock != kNoStock, "No security " + code);
    return stock;
}
