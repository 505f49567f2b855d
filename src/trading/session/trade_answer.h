// An answer of the centre, deciphered and unwrapped.
#pragma once

#include "libs/trade_records/record.h"
#include "trading/session/wire/packet.h"

#include <optional>

struct trade_answer {
    int session = 0; // the account that asked
    PacketCode code{};
    uint16_t kind = 0;
    uint16_t tag = 0;
    QByteArray data; // of a business answer, the record without status and length

    // Read through that account's dictionaries; `id` is the answer's struct, AnswerOf(request).
    // Nothing when the data is damaged or they have no such struct.
    std::optional<CWtCommon> Record(StructId id) const;
};
