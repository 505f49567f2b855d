// An answer of the centre, deciphered and unwrapped.
#pragma once

#include "libs/trade_records/record.h"
#include "trading/session/wire/packet.h"

#include <optional>

// Answers of this kind are the library's own; no page sees them.
constexpr uint16_t kListKind = 802;
constexpr uint16_t kBankListTag = 849;
constexpr uint16_t kHolderListTag = 856;
constexpr uint16_t kAccountExtrasTag = 876;
constexpr uint16_t kAccountInfoTag = 1002;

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
