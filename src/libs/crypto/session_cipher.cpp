#include "libs/crypto/session_cipher.h"

#include "libs/crypto/hash.h"
#include "platform/user_store.h"

#include <openssl/evp.h>

#include <memory>

namespace {

// A packet is the nonce, the enciphered bytes and the tag.
constexpr qsizetype kNonceSize = 12;
constexpr qsizetype kTagSize = 16;
static_assert(kNonceSize + kTagSize == TSession::kPacketOverhead);

enum class Direction { Decrypt = 0, Encrypt = 1 };

const EVP_CIPHER* CipherOf(int algorithm)
{
    switch (algorithm) {
    case TSession::PacketAes128: return EVP_aes_128_gcm();
    case TSession::PacketAes256: return EVP_aes_256_gcm();
    case TSession::Memory: return EVP_aes_256_cfb8();
    default: return nullptr;
    }
}

const unsigned char* Unsigned(QByteArrayView bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// One run of a cipher over a buffer.
class Pass {
public:
    Pass(int algorithm, QByteArrayView key, QByteArrayView start, Direction direction)
        : m_context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free),
          m_ok(m_context && EVP_CipherInit_ex2(m_context.get(), CipherOf(algorithm), Unsigned(key), Unsigned(start),
                                               int(direction), nullptr))
    {}

    bool Run(QByteArray& bytes)
    {
        auto* data = reinterpret_cast<unsigned char*>(bytes.data());
        int written = 0;
        return m_ok && EVP_CipherUpdate(m_context.get(), data, &written, data, int(bytes.size())) &&
               EVP_CipherFinal_ex(m_context.get(), data + written, &written);
    }
    bool ReadTag(QByteArray& tag) { return Control(EVP_CTRL_GCM_GET_TAG, tag); }
    bool ExpectTag(QByteArray tag) { return Control(EVP_CTRL_GCM_SET_TAG, tag); }

private:
    bool Control(int operation, QByteArray& tag)
    {
        return m_ok && EVP_CIPHER_CTX_ctrl(m_context.get(), operation, int(tag.size()), tag.data()) > 0;
    }

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> m_context;
    bool m_ok;
};

bool RunInMemory(QByteArrayView key, QByteArray& buffer, Direction direction)
{
    constexpr char kStart[16] = {}; // the key lives for one process, and there is no room to store a nonce
    return Pass(TSession::Memory, key, {kStart, sizeof kStart}, direction).Run(buffer);
}

} // namespace

TSession::~TSession()
{
    Wipe(m_key);
}

bool TSession::SelectAlgo(int algorithm, QByteArrayView key)
{
    Wipe(m_key);
    m_algorithm.reset();
    if (!CipherOf(algorithm) || key.empty())
        return false;
    m_algorithm = Algorithm(algorithm);
    m_key = THash(THash::Sha256).Update(key).Final();
    return true;
}

bool TSession::EncryptBuf(QByteArray& buffer) const
{
    if (!m_algorithm)
        return false;
    if (m_algorithm == Memory)
        return RunInMemory(m_key, buffer, Direction::Encrypt);

    const QByteArray nonce = RandomBytes(kNonceSize);
    QByteArray tag(kTagSize, 0);
    Pass pass(*m_algorithm, m_key, nonce, Direction::Encrypt);
    if (!pass.Run(buffer) || !pass.ReadTag(tag))
        return false;
    buffer.prepend(nonce).append(tag);
    return true;
}

bool TSession::DecryptBuf(QByteArray& buffer) const
{
    if (!m_algorithm)
        return false;
    if (m_algorithm == Memory)
        return RunInMemory(m_key, buffer, Direction::Decrypt);

    if (buffer.size() < kPacketOverhead)
        return false;
    QByteArray plain = buffer.sliced(kNonceSize, buffer.size() - kPacketOverhead);
    Pass pass(*m_algorithm, m_key, buffer.first(kNonceSize), Direction::Decrypt);
    if (!pass.ExpectTag(buffer.last(kTagSize)) || !pass.Run(plain))
        return false;
    buffer = std::move(plain);
    return true;
}
