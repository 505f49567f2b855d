// The practice quote server for Shenzhen and Shanghai.
#pragma once

#include "practice/market/market.h"
#include "practice/quote/packet_server.h"
#include "practice/quote/quote_settings.h"
#include "practice/quote/server_files.h"
#include "practice/quote/warning_feed.h"

namespace practice {

class QuoteServer : public PacketServer {
public:
    explicit QuoteServer(const Market& market) : m_market(market), m_files(market, m_settings), m_warnings(market) {}

    QuoteSettings& Settings() { return m_settings; }
    ServerFiles& Files() { return m_files; }
    WarningFeed& Warnings() { return m_warnings; }

    QByteArray Answer(int code, ByteReader request) override;

private:
    const Market& m_market;
    QuoteSettings m_settings;
    ServerFiles m_files;
    WarningFeed m_warnings;
};

} // namespace practice
