#include "trading/session/sealed_password.h"

#include "libs/crypto/session_cipher.h"
#include "platform/user_store.h"

namespace {

TSession g_passwordCipher;

} // namespace

void SeedMemoryCipher()
{
    constexpr int kKeySize = 128;
    QByteArray key = RandomBytes(kKeySize);
    g_passwordCipher.SelectAlgo(TSession::Memory, key);
    Wipe(key);
}

sealed_password SealPasswordCopy(QByteArrayView plain)
{
    QByteArray bytes = plain.first(std::min<qsizetype>(plain.size(), sealed_password::kMaxLength)).toByteArray();
    sealed_password sealed;
    if (!bytes.isEmpty() && g_passwordCipher.EncryptBuf(bytes)) {
        std::ranges::copy(bytes, sealed.text);
        sealed.length = int32_t(bytes.size());
    }
    Wipe(bytes);
    return sealed;
}

UnsealedPassword::UnsealedPassword(const sealed_password& sealed)
    : m_plain(sealed.text, std::clamp(int(sealed.length), 0, sealed_password::kMaxLength))
{
    if (!m_plain.isEmpty() && !g_passwordCipher.DecryptBuf(m_plain))
        m_plain.clear();
}

UnsealedPassword::~UnsealedPassword()
{
    Wipe(m_plain);
}
