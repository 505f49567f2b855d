#include "libs/codecs/base64.h"

QString CBase64::Encode(QByteArrayView bytes)
{
    constexpr qsizetype kBytesPerLine = 72 / 4 * 3;
    QString text;
    for (; bytes.size() >= kBytesPerLine; bytes = bytes.sliced(kBytesPerLine))
        text += EncodeToBytes(bytes.first(kBytesPerLine)) + "\r\n";
    return text + EncodeToBytes(bytes);
}

QByteArray CBase64::EncodeToBytes(QByteArrayView bytes)
{
    return bytes.toByteArray().toBase64();
}

std::optional<QByteArray> CBase64::DecodeBytes(QByteArrayView text)
{
    QByteArray digits = text.toByteArray();
    digits.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });

    const qsizetype padding = digits.indexOf('=');
    if (padding >= 0)
        digits.truncate(padding);
    const qsizetype lastGroup = digits.size() % 4;
    if (lastGroup == 1 || (lastGroup != 0 && padding < 0))
        return std::nullopt;

    const auto result = QByteArray::fromBase64Encoding(digits, QByteArray::AbortOnBase64DecodingErrors);
    return result ? std::optional(*result) : std::nullopt;
}
