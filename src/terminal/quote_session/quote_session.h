// Owns the two connections and the protocol. While it lives, g_quoteConn, g_dsConn and g_quoteProtocol are set.
#pragma once

#include "terminal/quote_session/protocol/quote_protocol.h"

class CQuoteSession {
public:
    CQuoteSession()
    {
        g_quoteConn = &m_quotes;
        g_dsConn = &m_dsQuotes;
        g_quoteProtocol = &m_protocol;
    }
    ~CQuoteSession()
    {
        g_quoteConn = g_dsConn = nullptr;
        g_quoteProtocol = nullptr;
    }
    Q_DISABLE_COPY_MOVE(CQuoteSession)

private:
    CQuoteConnection m_quotes{QuoteChannel::Quote};
    CQuoteConnection m_dsQuotes{QuoteChannel::Ds};
    CQuoteProtocol m_protocol{m_quotes, m_dsQuotes};
};
