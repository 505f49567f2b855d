#include "trading/session/wire/session_crypto.h"

#include "libs/crypto/hash.h"
#include "platform/bytes.h"
#include "platform/user_store.h"

namespace {

// Each side keeps one pair, for whichever centre it met last: a pair of the wrong size is replaced.
QString KeyCacheOf(int selector)
{
    return selector == kQuoteKeyCache ? "ROrozHQ/Asymmetric" : "ROrozWT/Asymmetric";
}

std::optional<rsa_key_pair> LoadCachedRsaKeys(const QString& cache, int bits)
{
    std::optional<QByteArray> bytes = UnprotectData(UserValue(cache).toByteArray());
    if (!bytes || bytes->size() != sizeof(rsa_key_pair))
        return std::nullopt;
    const auto keys = ByteReader(*bytes).Read<rsa_key_pair>();
    Wipe(*bytes);
    const bool fits = int(keys.publicKey.bits) == bits && int(keys.privateKey.bits) == bits;
    return fits ? std::optional(keys) : std::nullopt;
}

void SaveCachedRsaKeys(const QString& cache, const rsa_key_pair& keys)
{
    if (const std::optional<QByteArray> sealed = ProtectData(BytesOf(keys)))
        SetUserValue(cache, *sealed);
}

std::optional<rsa_key_pair> CachedOrNewKeys(const cipher_parameters& parameters)
{
    const QString cache = KeyCacheOf(parameters.keyCacheSelector);
    const int bits = RsaBitsOfIndex(parameters.rsaSizeIndex);
    if (std::optional<rsa_key_pair> keys = LoadCachedRsaKeys(cache, bits))
        return keys;
    std::optional<rsa_key_pair> keys = TRsa(bits).R_GeneratePEMKeys();
    if (keys)
        SaveCachedRsaKeys(cache, *keys);
    return keys;
}

} // namespace

bool CSessionCrypto::Setup(const cipher_parameters& parameters)
{
    m_parameters = parameters;
    m_cipher = {};
    if ((parameters.innerDigest || parameters.outerDigest) && !THash().SelectAlgo(parameters.digestAlgorithm))
        return false;
    const std::optional<rsa_key_pair> keys = CachedOrNewKeys(parameters);
    m_keys = keys.value_or(rsa_key_pair());
    return keys.has_value();
}

bool CSessionCrypto::InstallSessionKey(QByteArrayView wrappedKey)
{
    std::optional<QByteArray> key = TRsa::RSAPrivateBuf(wrappedKey, m_keys.privateKey);
    if (!key)
        return false;
    // Centres call the first algorithm both 0 and 1.
    const bool installed =
        m_cipher.SelectAlgo(m_parameters.cipherAlgorithm == 1 ? 0 : m_parameters.cipherAlgorithm, *key);
    Wipe(*key);
    return installed;
}

std::optional<QByteArray> CSessionCrypto::EncryptPacket(QByteArray body) const
{
    const QByteArray digest = m_parameters.innerDigest ? Digest(body) : QByteArray();
    // Room for all that is added, so that no plain copy is left behind in freed memory.
    QByteArray packet;
    packet.reserve(body.size() + digest.size() + TSession::kPacketOverhead);
    packet.append(QByteArrayView(body)).append(digest);
    Wipe(body);
    if (!m_cipher.EncryptBuf(packet)) {
        Wipe(packet);
        return std::nullopt;
    }
    return m_parameters.outerDigest ? packet + Digest(packet) : packet;
}

std::optional<QByteArray> CSessionCrypto::DecryptPacket(QByteArray body) const
{
    const bool sound = (!m_parameters.outerDigest || StripDigest(body)) && m_cipher.DecryptBuf(body) &&
                       (!m_parameters.innerDigest || StripDigest(body));
    return sound ? std::optional(body) : std::nullopt;
}

QByteArray CSessionCrypto::Digest(QByteArrayView bytes) const
{
    return THash(m_parameters.digestAlgorithm).Update(bytes).Final();
}

bool CSessionCrypto::StripDigest(QByteArray& bytes) const
{
    const int size = THash(m_parameters.digestAlgorithm).DigestSize();
    if (size <= 0 || bytes.size() < size)
        return false;
    const QByteArray digest = bytes.last(size);
    bytes.chop(size);
    return digest == Digest(bytes);
}
