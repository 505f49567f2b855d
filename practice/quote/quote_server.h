// The practice quote server for Shenzhen and Shanghai.
#pragma once

#include "practice/market/market.h"
#include "practice/quote/attention.h"
#include "practice/quote/packet_server.h"
#include "practice/quote/quote_settings.h"
#include "practice/quote/server_files.h"
#include "practice/quote/warning_feed.h"

namespace practice {

class QuoteServer : public PacketServer {
public:
    static constexpr uint8_t kTag = 0x0C;

    explicit QuoteServer(const Market& market)
        : PacketServer(kTag), m_market(market), m_files(market, m_settings), m_warnings(market)
    {}

    QuoteSettings& Settings() { return m_settings; }
    ServerFiles& Files() { return m_files; }
    WarningFeed& Warnings() { return m_warnings; }
    const Attention& Looks() const { return m_attention; }

    std::optional<QByteArray> Answer(int code, ByteReader request) override;

private:
    bool TakesTag(uint8_t tag, int code) const override;
    bool ServesBeforeLogin(int code) const override;
    bool LetsIn(int code, const QByteArray& answer) const override;

    const Market& m_market;
    QuoteSettings m_settings;
    ServerFiles m_files;
    WarningFeed m_warnings;
    Attention m_attention;
    int m_logins = 0;
};

} // namespace practice
