// A session that is logged in to both practice servers and holds their code lists, all fetched through the protocol.
#pragma once

#include "practice/quote/ext_server.h"
#include "practice/quote/quote_server.h"
#include "support/terminal/securities.h"
#include "terminal/core/common/market_state.h"
#include "terminal/quote_session/quote_session.h"
#include "window.h"

class PracticeSession : public SecuritiesTest {
protected:
    using Stock = stock_code_record*;

    void SetUp() override
    {
        g_proxySettings = {};
        ASSERT_TRUE(m_server.Start() && m_extServer.Start());
        g_quoteConn->SetHost("127.0.0.1", m_server.Port());
        g_dsConn->SetHost("127.0.0.1", m_extServer.Port());
        g_quoteConn->Connect();
        g_dsConn->Connect();
        ASSERT_TRUE(Eventually([] { return g_quoteConn->IsConnected() && g_dsConn->IsConnected(); }));
        g_isOnline = g_useDsMarkets = true;
        StampRequest(1, 256);
        LogIn(m_server.Settings().features, false);
        ASSERT_TRUE(After(hq.RequestExtLogin("me", "")).ReadExtLoginAnswer().value().accepted);
        FetchCodeLists();
    }

    // The protocol, with the answer to that request current.
    CQuoteProtocol& After(bool requested)
    {
        const int before = m_window.Count(UM_HQ_ANSWER);
        if (!requested || !Eventually([&] { return m_window.Count(UM_HQ_ANSWER) > before; }))
            throw std::runtime_error("no answer");
        return hq;
    }
    CQuoteProtocol& After(const bar_request_result& result)
    {
        return After(result.outcome == bar_request_result::Sent);
    }

    // The protocol, with a body of our own making current.
    CQuoteProtocol& Given(const QByteArray& body, CQuoteConnection* connection = g_quoteConn)
    {
        connection->Deliver({{}, body});
        return hq;
    }

    void LogIn(uint8_t features, bool deepQuotes)
    {
        m_server.Settings().features = features;
        m_server.Settings().grantsDeepQuotes = deepQuotes;
        ASSERT_TRUE(After(hq.RequestLogin()).ReadLoginAnswer().value().accepted);
    }

    static Stock Find(int market, const QString& code) { return g_stockTable->FindRecord(code, market); }
    const practice::Security& Listed(Stock stock) const { return m_market.Get(stock->market, stock->Code()); }

    practice::Market m_market{{.securities = 100}};
    practice::QuoteServer m_server{m_market};
    practice::ExtServer m_extServer{m_market};
    CQuoteSession m_session;
    TestWindow m_window;
    CQuoteProtocol& hq = *g_quoteProtocol;
    Stock bank = nullptr, index = nullptr, fund = nullptr, future = nullptr, hongKong = nullptr;

private:
    void FetchCodeLists()
    {
        for (const int market : {MARKET_SZ, MARKET_SH}) {
            std::vector<stock_code_record> records;
            for (const auto& entry : After(hq.RequestSecurityListPart(market, 0)).ReadSecurityListPart())
                records.push_back(ConvertSecurityListEntry(entry, market));
            g_stockTable->SetRecords(market, records);
        }
        After(hq.RequestExtMarkets()).ReadExtMarkets();
        const auto codes = After(hq.RequestExtCodeList(0, 200)).ReadExtCodeList().value();
        g_stockTable->SetDsCodes(codes, After(hq.RequestExtTradingTimes(0, 200)).ReadExtTradingTimes().value());

        bank = Find(MARKET_SH, "600000");
        index = Find(MARKET_SH, "999999");
        fund = Find(MARKET_SH, "510050");
        future = Find(practice::kIndexFutures, "IFL0");
        hongKong = Find(practice::kHongKong, m_market.Securities(practice::kHongKong).front().code);
        ASSERT_TRUE(bank && index && fund && future && hongKong);
    }
};
