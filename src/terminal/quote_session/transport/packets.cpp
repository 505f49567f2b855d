#include "terminal/quote_session/transport/packets.h"

#include "platform/bytes.h"

QByteArray FrameRequest(QuoteChannel channel, const RequestStamp& stamp, QByteArrayView body)
{
    const uint8_t tag = channel == QuoteChannel::Quote ? 0x0C : 0x01;
    const auto length = uint16_t(body.size());
    const request_header header{tag, stamp.serial, stamp.purpose, stamp.mode, length, length};
    return ByteWriter().Write(header).Bytes(body).Take();
}
