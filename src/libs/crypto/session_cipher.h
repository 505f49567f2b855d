// The symmetric cipher of a keyed connection, and of passwords held in memory.
#pragma once

#include <QByteArray>

#include <optional>

class TSession {
public:
    enum Algorithm {
        // AES-GCM with a fresh nonce for each buffer. They add kPacketOverhead bytes and refuse what was altered.
        PacketAes128 = 0,
        PacketAes256 = 2,
        // AES-CFB8. It keeps the length, so that a sealed password fits the field of the plain one. Not for the wire.
        Memory = 3,
    };
    static constexpr qsizetype kPacketOverhead = 28;

    TSession() = default;
    TSession(const TSession&) = default;
    TSession& operator=(const TSession&) = default;
    ~TSession();

    // The key may have any length but 0. An empty key or an unknown number gives false and leaves the cipher unkeyed.
    bool SelectAlgo(int algorithm, QByteArrayView key);

    // In place: the buffer takes the result and its exact length. False, with the buffer as it was, while the cipher
    // is unkeyed or when the bytes were not enciphered under this key.
    [[nodiscard]] bool EncryptBuf(QByteArray& buffer) const;
    [[nodiscard]] bool DecryptBuf(QByteArray& buffer) const;

private:
    std::optional<Algorithm> m_algorithm;
    QByteArray m_key;
};
