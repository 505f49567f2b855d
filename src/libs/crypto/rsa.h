// RSA in the fixed key records that the servers exchange, with PKCS #1 v1.5 padding.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

// Numbers are big-endian and right-aligned in their fields.
struct rsa_public_key {
    uint32_t bits = 0;
    std::array<uint8_t, 128> modulus{};
    std::array<uint8_t, 128> exponent{};
};
static_assert(sizeof(rsa_public_key) == 260);

struct rsa_private_key {
    uint32_t bits = 0;
    std::array<uint8_t, 128> modulus{};
    std::array<uint8_t, 128> publicExponent{};
    std::array<uint8_t, 128> exponent{};
    std::array<uint8_t, 64> prime[2]{};
    std::array<uint8_t, 64> primeExponent[2]{};
    std::array<uint8_t, 64> coefficient{};
};
static_assert(sizeof(rsa_private_key) == 708);

struct rsa_key_pair {
    rsa_public_key publicKey;
    rsa_private_key privateKey;
};
static_assert(sizeof(rsa_key_pair) == 968);

// The key size that a protocol's size index stands for: 0-4 are 128, 256, 512, 768 and 1024 bits, any other is 0.
int RsaBitsOfIndex(int sizeIndex);

class TRsa {
public:
    explicit TRsa(int bits = 512) : m_bits(bits) {}

    void SetBits(int bits) { m_bits = bits; }
    // Nothing unless the size is a multiple of 16 from 128 to 1024.
    std::optional<rsa_key_pair> R_GeneratePEMKeys() const;

    // Both work at the key's own size, over as many blocks as the data needs. Nothing for a damaged key or block.
    static std::optional<QByteArray> RSAPublicBuf(QByteArrayView plain, const rsa_public_key& key);
    static std::optional<QByteArray> RSAPrivateBuf(QByteArrayView enciphered, const rsa_private_key& key);

private:
    int m_bits;
};
