// Base64 with the standard alphabet and "=" padding.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class CBase64 {
public:
    // CR LF follows every 72 characters, so this form must not go into a protocol header.
    static QString Encode(QByteArrayView bytes);
    // One line.
    static QByteArray EncodeToBytes(QByteArrayView bytes);

    // Skips white space and stops at the padding. Nothing for a foreign character or an unfinished group.
    static std::optional<QByteArray> DecodeBytes(QByteArrayView text);
    static std::optional<QByteArray> DecodeString(const QString& text) { return DecodeBytes(text.toLatin1()); }
};
