// The key exchange of one connection, and the cipher and digests of its packets.
#pragma once

#include "libs/crypto/rsa.h"
#include "libs/crypto/session_cipher.h"

#include <QByteArray>

#include <optional>

// As the centre's first answer sets them.
struct cipher_parameters {
    int rsaSizeIndex = 0;
    int cipherAlgorithm = 0;
    int digestAlgorithm = 0;
    bool innerDigest = false; // over the plain body, inside the cipher
    bool outerDigest = false; // over the enciphered body
    int keyCacheSelector = 0; // kQuoteKeyCache: the quote side's cache of the key pair, else the trading side's
};

constexpr int kQuoteKeyCache = 2;

class CSessionCrypto {
public:
    // Forgets the session key, and takes the user's cached key pair or makes and caches a new one.
    // False for parameters that this client does not know.
    bool Setup(const cipher_parameters& parameters);
    const rsa_public_key& PublicKey() const { return m_keys.publicKey; }

    // The key as the centre sent it, enciphered with our public key.
    bool InstallSessionKey(QByteArrayView wrappedKey);

    // Both give nothing until a key is installed. The plain body is wiped.
    std::optional<QByteArray> EncryptPacket(QByteArray body) const;
    // Nothing when a digest or the cipher shows that it was altered.
    std::optional<QByteArray> DecryptPacket(QByteArray body) const;

private:
    QByteArray Digest(QByteArrayView bytes) const;
    bool StripDigest(QByteArray& bytes) const;

    cipher_parameters m_parameters;
    rsa_key_pair m_keys;
    TSession m_cipher;
};
