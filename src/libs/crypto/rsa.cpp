#include "libs/crypto/rsa.h"

#include "platform/user_store.h"

#include <openssl/bn.h>

#include <memory>
#include <span>

// OpenSSL's own RSA refuses the sizes under 512 bits that servers ask for, so this stands on its big numbers.
namespace {

constexpr int kMinBits = 128;
constexpr int kMaxBits = 1024;
constexpr BN_ULONG kPublicExponent = 65537;

// A block is 0, 2, at least eight random bytes that are not zero, 0, and the data.
constexpr char kBlockType = 2;
constexpr qsizetype kPaddingSize = 11;

using Number = std::unique_ptr<BIGNUM, decltype([](BIGNUM* number) { BN_clear_free(number); })>;
using Scratch = std::unique_ptr<BN_CTX, decltype([](BN_CTX* scratch) { BN_CTX_free(scratch); })>;

Number ReadNumber(QByteArrayView bytes)
{
    return Number(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), nullptr));
}

bool WriteNumber(const Number& number, std::span<uint8_t> field)
{
    return BN_bn2binpad(number.get(), field.data(), int(field.size())) > 0;
}

bool IsKeySize(int64_t bits)
{
    return bits >= kMinBits && bits <= kMaxBits && bits % 16 == 0;
}

// One half of a key pair: raises blocks to its exponent.
class HalfKey {
public:
    HalfKey(uint32_t bits, QByteArrayView modulus, QByteArrayView exponent)
        : m_bits(bits), m_modulus(ReadNumber(modulus)), m_exponent(ReadNumber(exponent))
    {}

    bool IsValid() const
    {
        return IsKeySize(m_bits) && BN_num_bits(m_modulus.get()) == int(m_bits) && BN_is_odd(m_modulus.get()) &&
               BN_num_bits(m_exponent.get()) > 1;
    }
    qsizetype BlockSize() const { return m_bits / 8; }

    // Empty when the block is no number below the modulus.
    QByteArray Raise(QByteArrayView block) const
    {
        const Number base = ReadNumber(block), power(BN_new());
        const Scratch scratch(BN_CTX_new());
        QByteArray result(BlockSize(), 0);
        const bool raised = BN_cmp(base.get(), m_modulus.get()) < 0 &&
                            BN_mod_exp_mont_consttime(power.get(), base.get(), m_exponent.get(), m_modulus.get(),
                                                      scratch.get(), nullptr) &&
                            WriteNumber(power, {reinterpret_cast<uint8_t*>(result.data()), size_t(result.size())});
        return raised ? result : QByteArray();
    }

private:
    uint32_t m_bits;
    Number m_modulus;
    Number m_exponent;
};

QByteArray Pad(QByteArrayView data, qsizetype blockSize)
{
    const qsizetype fillSize = blockSize - data.size() - 3;
    QByteArray fill;
    while (fill.size() < fillSize)
        fill += RandomBytes(fillSize - fill.size()).replace('\0', QByteArrayView());
    return QByteArray(1, 0).append(kBlockType).append(fill).append('\0').append(data);
}

std::optional<QByteArrayView> Unpad(const QByteArray& block)
{
    const qsizetype dataStart = block.indexOf('\0', 2) + 1;
    if (dataStart < kPaddingSize || block[0] != 0 || block[1] != kBlockType)
        return std::nullopt;
    return QByteArrayView(block).sliced(dataStart);
}

// False for the rare primes that make no key: equal, too small a product, or with no inverse of the exponent.
bool DrawKey(int bits, rsa_private_key& key)
{
    const Scratch scratch(BN_CTX_new());
    const Number e(BN_new()), n(BN_new()), totient(BN_new()), d(BN_new()), result(BN_new());
    const Number prime[2] = {Number(BN_new()), Number(BN_new())};
    const Number lessOne[2] = {Number(BN_new()), Number(BN_new())};

    bool ok = BN_set_word(e.get(), kPublicExponent);
    for (int i : {0, 1}) {
        ok = ok && BN_generate_prime_ex(prime[i].get(), bits / 2, 0, nullptr, nullptr, nullptr) &&
             BN_sub(lessOne[i].get(), prime[i].get(), BN_value_one());
    }
    ok = ok && BN_mul(n.get(), prime[0].get(), prime[1].get(), scratch.get()) && BN_num_bits(n.get()) == bits &&
         BN_mul(totient.get(), lessOne[0].get(), lessOne[1].get(), scratch.get()) &&
         BN_mod_inverse(d.get(), e.get(), totient.get(), scratch.get()) &&
         BN_mod_inverse(result.get(), prime[1].get(), prime[0].get(), scratch.get()) &&
         WriteNumber(result, key.coefficient);
    for (int i : {0, 1}) {
        ok = ok && BN_mod(result.get(), d.get(), lessOne[i].get(), scratch.get()) &&
             WriteNumber(result, key.primeExponent[i]) && WriteNumber(prime[i], key.prime[i]);
    }
    key.bits = uint32_t(bits);
    return ok && WriteNumber(n, key.modulus) && WriteNumber(e, key.publicExponent) && WriteNumber(d, key.exponent);
}

} // namespace

int RsaBitsOfIndex(int sizeIndex)
{
    constexpr int kSizes[] = {128, 256, 512, 768, 1024};
    return sizeIndex >= 0 && sizeIndex < std::ssize(kSizes) ? kSizes[sizeIndex] : 0;
}

std::optional<rsa_key_pair> TRsa::R_GeneratePEMKeys() const
{
    constexpr int kAttempts = 32;
    if (!IsKeySize(m_bits))
        return std::nullopt;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (rsa_private_key key; DrawKey(m_bits, key))
            return rsa_key_pair{{key.bits, key.modulus, key.publicExponent}, key};
    }
    return std::nullopt;
}

std::optional<QByteArray> TRsa::RSAPublicBuf(QByteArrayView plain, const rsa_public_key& key)
{
    const HalfKey half(key.bits, key.modulus, key.exponent);
    if (!half.IsValid())
        return std::nullopt;
    const qsizetype room = half.BlockSize() - kPaddingSize;
    QByteArray enciphered;
    for (qsizetype at = 0; at < plain.size(); at += room) {
        QByteArray block = Pad(plain.sliced(at, std::min(room, plain.size() - at)), half.BlockSize());
        enciphered += half.Raise(block);
        Wipe(block);
    }
    return enciphered;
}

std::optional<QByteArray> TRsa::RSAPrivateBuf(QByteArrayView enciphered, const rsa_private_key& key)
{
    const HalfKey half(key.bits, key.modulus, key.exponent);
    if (!half.IsValid() || enciphered.empty() || enciphered.size() % half.BlockSize() != 0)
        return std::nullopt;
    QByteArray plain;
    plain.reserve(enciphered.size()); // growing would leave copies behind
    for (qsizetype at = 0; at < enciphered.size(); at += half.BlockSize()) {
        QByteArray block = half.Raise(enciphered.sliced(at, half.BlockSize()));
        const auto data = Unpad(block);
        if (!data)
            return std::nullopt;
        plain.append(*data);
        Wipe(block);
    }
    return plain;
}
