// The framing of the trading protocol. Bytes in, packets out: there is no socket here.
#pragma once

#include "trading/session/wire/client_id.h"

#include <QByteArray>

#include <optional>

enum class PacketCode : uint16_t {
    Probe = 3000,
    KeepAlive = 3001,
    ServerInfo = 3002,
    SessionKey = 3005,
    Login = 3006,
    LoginInfo = 3007,
    BranchProbe = 3010,
    Business = 4000,
    // The centre closes the line, and says why.
    Dismissal = 4200,
    Shutdown = 4301,
};

constexpr uint8_t kPlainFlags = 0x0E;
constexpr uint8_t kCipherFlagMask = 0xE0;
constexpr uint8_t kEncipheredFlag = 0x20;
constexpr uint8_t kCompressedFlag = 0x10;
constexpr qsizetype kMaxRequestPacketSize = 2068;

#pragma pack(push, 1)
struct trade_packet_head {
    uint8_t flags = kPlainFlags;
    uint16_t kind = 0; // what the request is for, and
    uint16_t tag = 0;  // who asks: the answer carries both back
    uint8_t prefixLength = 0;
    uint16_t bodyLength = 0;
    uint16_t plainLength = 0;
    PacketCode code{};
};

struct trade_request_prefix {
    uint8_t unused1 = 0;
    uint8_t securityService = 0;
    uint16_t structId = 0;
    uint32_t sessionId = 0;
    ClientId clientId{};
    uint32_t clientIp = 0;
    uint32_t sequence = 0;
    uint16_t dictBuild = 0;
    uint8_t unused2[3] = {};
};

struct login_prefix {
    uint32_t unused1 = 0;
    uint16_t branchNo = 0;
    uint8_t unused2 = 0;
    uint16_t structId = 0;
    uint32_t unused3 = 0;
    ClientId clientId{};
    uint32_t clientIp = 0;
    uint32_t sequence = 0;
    uint16_t dictBuild = 0;
    uint8_t unused4[3] = {};
};

struct trade_answer_head {
    uint32_t unused1 = 0;
    uint8_t flags = 0;
    uint16_t kind = 0;
    uint16_t tag = 0;
    uint8_t unused2 = 0;
    PacketCode code{};
    uint16_t bodyLength = 0;
    uint16_t plainLength = 0; // 0: no usable body
};
#pragma pack(pop)
static_assert(sizeof(trade_packet_head) == 12);
static_assert(sizeof(trade_request_prefix) == 27);
static_assert(sizeof(login_prefix) == 32);
static_assert(sizeof(trade_answer_head) == 16);

// Packets before the key exchange, and keep-alives, go without the session cipher.
constexpr bool IsEnciphered(PacketCode code)
{
    return code == PacketCode::Login || code == PacketCode::LoginInfo || code == PacketCode::Business;
}

// Sets the head's prefix and body lengths. Nothing when the packet would be too large for a centre.
std::optional<QByteArray> BuildPacket(trade_packet_head head, QByteArrayView prefix, QByteArrayView body);

struct answer_packet {
    trade_answer_head head;
    QByteArray body;

    bool IsEnciphered() const { return (head.flags & kCipherFlagMask) == kEncipheredFlag; }
    // After deciphering. Nothing when the body is damaged, or the head says that there is none.
    std::optional<QByteArray> InflatedBody() const;
};

class AnswerFramer {
public:
    void Append(QByteArrayView bytes) { m_buffer.append(bytes); }
    bool HasPacket() const;
    std::optional<answer_packet> TakePacket();

private:
    QByteArray m_buffer;
};
