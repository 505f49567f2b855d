// The answers that carry files, news, company information and warnings. A body that is too short gives zeros.
#pragma once

#include "terminal/quote_session/protocol/wire.h"

// Of a file: its size, and its MD5 digest when the server gives one.
struct answer_status {
    int32_t value = 0;
    bool hasMessage = false;
    QString message;
};

struct answer_bytes {
    int value = 0;    // the leading word: mostly the length that the server meant to send
    QByteArray bytes; // all that really follows

    // The bytes, but no more than the leading word announces.
    QByteArray Part() const { return bytes.left(std::max(value, 0)); }
};

// A category of a company's text, when the text comes as a whole.
struct [[gnu::packed]] company_info_index_entry {
    GbkText<16> title;
    int32_t position; // in the text
    int32_t unused20;
};
static_assert(sizeof(company_info_index_entry) == 24);

// Likewise when each category is fetched apart. All but the title goes back in the request.
struct [[gnu::packed]] company_info_category {
    GbkText<64> title;
    GbkText<80> key;
    int32_t offset;
    int32_t length;
};
static_assert(sizeof(company_info_category) == 152);

// One signal of one of the server's warning conditions.
struct [[gnu::packed]] remote_warn_record {
    int32_t number; // rises with every signal
    int32_t condition;
    uint32_t time; // seconds since 1970 UTC
    uint8_t market;
    GbkText<kCodeWidth> code;
    uint8_t unused19[8];
};
static_assert(sizeof(remote_warn_record) == 27);

answer_status DecodeAnswerStatus(ByteReader body);
// After a leading word of 16 and of 32 bits.
answer_bytes DecodeAnswerText(ByteReader body);
answer_bytes DecodeAnswerData(ByteReader body);
QByteArray DecodeCompanyInfoText(ByteReader body);

template <PlainRecord Category>
std::vector<Category> DecodeCompanyInfoCategories(ByteReader body)
{
    constexpr int kMaxCategories = 40;
    const int count = body.I8();
    body.Skip(1);
    return OrEmpty(DecodeRecords<Category>(body, count, kMaxCategories));
}
