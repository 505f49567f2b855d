// Cuts the bytes of a quote server into answers. A packet starts at a marker; one inside a body is sent twice.
#pragma once

#include "terminal/quote_session/transport/packets.h"

#include <optional>

class CAnswerFramer {
public:
    void Append(QByteArrayView bytes);

    // The next whole packet, unescaped and inflated. One whose length is wrong, that is too long or that does not
    // inflate comes with an empty body, since its header still tells which request is over.
    std::optional<QuoteAnswer> Next();

private:
    std::optional<qsizetype> FindPacketStart();

    QByteArray m_buffer;
    std::optional<qsizetype> m_packetStart;
    qsizetype m_searched = 0; // no packet starts before this, but the current one
};
