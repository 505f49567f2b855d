#include "terminal/quote_session/protocol/text_answers.h"

answer_status DecodeAnswerStatus(ByteReader body)
{
    constexpr qsizetype kMessageWidth = 32;
    answer_status status{body.I32(), body.U8() == 1};
    if (status.hasMessage)
        status.message = body.Text(std::min(kMessageWidth, body.Remaining()));
    return status;
}

answer_bytes DecodeAnswerText(ByteReader body)
{
    return {body.I16(), body.Rest().toByteArray()};
}

answer_bytes DecodeAnswerData(ByteReader body)
{
    return {body.I32(), body.Rest().toByteArray()};
}

QByteArray DecodeCompanyInfoText(ByteReader body)
{
    constexpr int kLengthOffset = 10;
    constexpr int kMaxLength = 30720;
    body.Seek(kLengthOffset);
    const int length = body.U16();
    return length <= kMaxLength ? body.Bytes(length).toByteArray() : QByteArray();
}
