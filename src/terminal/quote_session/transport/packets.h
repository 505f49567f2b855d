// The headers that frame the requests and answers of both quote channels.
#pragma once

#include <QByteArray>

#include <cstdint>

// The numbers are those that the connection messages carry.
enum class QuoteChannel { Quote = 0, Ds = 1 };

// A gated request is a refresh: it is refused while an immediate request is unanswered.
enum class RequestMode : uint8_t { Probe = 0, Ordinary = 1, Gated = 2 };

constexpr uint32_t PACKET_MARKER = 0x0074CBB1;
constexpr qsizetype kMaxRequestBody = 2048;
constexpr qsizetype kMaxAnswerBody = 32804;

struct [[gnu::packed]] request_header {
    uint8_t tag; // by channel
    uint16_t serial;
    uint16_t purpose;
    RequestMode mode;
    uint16_t length;
    uint16_t lengthAgain;
};
static_assert(sizeof(request_header) == 10);

struct [[gnu::packed]] answer_header {
    static constexpr uint8_t kCompressed = 0x10;

    uint32_t marker;
    uint8_t flags;
    uint16_t serial; // these three echo the request
    uint16_t purpose;
    RequestMode mode;
    uint16_t unused10;
    uint16_t wireLength;
    uint16_t length; // after inflating
};
static_assert(sizeof(answer_header) == 16);

// Who asks, and what for.
struct RequestStamp {
    uint16_t serial = 0;
    uint16_t purpose = 0;
    RequestMode mode = RequestMode::Ordinary;
    // Not on the wire. A long transfer's request, which nobody watches for: the refreshes still go out meanwhile.
    bool background = false;
};

struct QuoteAnswer {
    answer_header header{};
    QByteArray body; // plain; empty when the packet was damaged, and for some requests when it was not
    bool damaged = false;
};

// Header and body, as they go on the wire.
QByteArray FrameRequest(QuoteChannel channel, const RequestStamp& stamp, QByteArrayView body);
