// Blowfish in ECB mode, as our files and peers use it: each half of a block is a little-endian word.
#pragma once

#include <QByteArray>

#include <openssl/blowfish.h>

#include <span>

class CBlowfish {
public:
    static constexpr qsizetype kBlockSize = 8;

    // Only the first 72 bytes of a key matter. An empty key counts as one zero byte.
    explicit CBlowfish(QByteArrayView key) { SetKey(key); }
    void SetKey(QByteArrayView key);

    // In place; a QByteArray converts to the span. False, with nothing changed, unless it is whole blocks.
    bool EncryptBuffer(std::span<char> buffer) const;
    bool DecryptBuffer(std::span<char> buffer) const;

private:
    BF_KEY m_schedule;
};
