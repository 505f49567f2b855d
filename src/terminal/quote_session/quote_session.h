// Owns the two connections and the protocol. While it lives, g_quoteConn, g_dsConn and g_quoteProtocol are set.
#pragma once

#include "terminal/core/common/request_serial.h"
#include "terminal/core/formula/calc_bridge.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_session/transport/session_state.h"

class CQuoteSession {
public:
    CQuoteSession()
    {
        g_quoteConn = &m_quotes;
        g_dsConn = &m_dsQuotes;
        g_quoteProtocol = &m_protocol;
        g_requestCalcQuotes = [this](const std::vector<SecurityId>& securities, int purpose) {
            StampRequest(NextRequestSerial(m_calcSerial, SerialOwner::FormulaBridge), purpose);
            m_protocol.RequestDayQuotes(securities);
        };
    }
    ~CQuoteSession()
    {
        g_quoteConn = g_dsConn = nullptr;
        g_quoteProtocol = nullptr;
        g_requestCalcQuotes = {};
    }
    Q_DISABLE_COPY_MOVE(CQuoteSession)

private:
    CQuoteConnection m_quotes{QuoteChannel::Quote};
    CQuoteConnection m_dsQuotes{QuoteChannel::Ds};
    CQuoteProtocol m_protocol{m_quotes, m_dsQuotes};
    uint16_t m_calcSerial = 0;
};
