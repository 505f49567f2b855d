// The EVP interface has Blowfish only in the optional legacy provider, and only with big-endian halves.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "libs/codecs/blowfish.h"

#include <QtEndian>

namespace {

bool TransformBlocks(std::span<char> buffer, const BF_KEY& schedule, void (*transform)(BF_LONG*, const BF_KEY*))
{
    if (buffer.size() % CBlowfish::kBlockSize != 0)
        return false;
    for (size_t offset = 0; offset < buffer.size(); offset += CBlowfish::kBlockSize) {
        BF_LONG halves[2];
        qFromLittleEndian<BF_LONG>(&buffer[offset], 2, halves);
        transform(halves, &schedule);
        qToLittleEndian<BF_LONG>(halves, 2, &buffer[offset]);
    }
    return true;
}

} // namespace

void CBlowfish::SetKey(QByteArrayView key)
{
    if (key.empty())
        key = QByteArrayView("", 1);
    BF_set_key(&m_schedule, int(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
}

bool CBlowfish::EncryptBuffer(std::span<char> buffer) const
{
    return TransformBlocks(buffer, m_schedule, BF_encrypt);
}

bool CBlowfish::DecryptBuffer(std::span<char> buffer) const
{
    return TransformBlocks(buffer, m_schedule, BF_decrypt);
}
