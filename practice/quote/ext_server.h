// The practice server for the additional markets: futures, Hong Kong, currencies and foreign indexes.
#pragma once

#include "practice/market/market.h"
#include "practice/quote/packet_server.h"

namespace practice {

class ExtServer : public PacketServer {
public:
    struct Switches {
        QString refusal;          // when not empty, every login is refused with it
        QString name = "moravel"; // clients offer the Hong Kong broker queues only under this name
        int listRevision = 0;     // raise it to make clients fetch the lists again
    };
    struct Login {
        QString user;
        QString password;
    };

    static constexpr uint8_t kTag = 0x01;

    explicit ExtServer(const Market& market) : PacketServer(kTag), m_market(market) {}

    Switches& Settings() { return m_settings; }
    // As deciphered.
    const Login& LastLogin() const { return m_lastLogin; }

    std::optional<QByteArray> Answer(int code, ByteReader request) override;

private:
    bool ServesBeforeLogin(int code) const override;
    bool LetsIn(int code, const QByteArray& answer) const override;
    QByteArray AnswerLogin(ByteReader request);
    QByteArray AnswerHeartbeat() const;

    const Market& m_market;
    Switches m_settings;
    Login m_lastLogin;
};

} // namespace practice
