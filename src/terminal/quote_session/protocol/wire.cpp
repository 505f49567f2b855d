#include "terminal/quote_session/protocol/wire.h"

RequestBody& RequestBody::Security(const SecurityId& security)
{
    U16(security.market).Text(security.code, kCodeWidth);
    return *this;
}

RequestBody& RequestBody::ListEntry(const SecurityId& security)
{
    U8(security.market).Text(security.code, kCodeWidth);
    return *this;
}

RequestBody& RequestBody::DsSecurity(const SecurityId& security)
{
    U8(security.market).TerminatedText(security.code, kDsCodeWidth);
    return *this;
}

RequestBody& RequestBody::List(std::span<const SecurityId> securities)
{
    U16(securities.size());
    for (const SecurityId& security : securities)
        ListEntry(security);
    return *this;
}

RequestBody& RequestBody::Date(int yyyymmdd)
{
    I32(yyyymmdd);
    return *this;
}

SecurityId DecodeListEntry(ByteReader& body)
{
    return {body.U8(), body.Text(kCodeWidth)};
}

SecurityId DecodeDsSecurity(ByteReader& body)
{
    return {body.U8(), body.Text(kDsCodeWidth)};
}

QByteArray Unscramble(QByteArray body, Scrambling scrambling)
{
    for (char& byte : body)
        byte ^= char(scrambling);
    return body;
}
