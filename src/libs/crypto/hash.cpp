#include "libs/crypto/hash.h"

#include <openssl/evp.h>

namespace {

const EVP_MD* DigestOf(int algorithm)
{
    switch (algorithm) {
    case THash::Md5: return EVP_md5();
    case THash::Sha1: return EVP_sha1();
    case THash::Sha256: return EVP_sha256();
    default: return nullptr;
    }
}

} // namespace

void THash::FreeContext::operator()(evp_md_ctx_st* context) const
{
    EVP_MD_CTX_free(context);
}

bool THash::SelectAlgo(int algorithm)
{
    const EVP_MD* digest = DigestOf(algorithm);
    m_context.reset(digest ? EVP_MD_CTX_new() : nullptr);
    if (m_context && !EVP_DigestInit_ex2(m_context.get(), digest, nullptr))
        m_context.reset();
    return m_context != nullptr;
}

int THash::DigestSize() const
{
    return m_context ? EVP_MD_CTX_get_size(m_context.get()) : 0;
}

THash& THash::Update(QByteArrayView bytes)
{
    if (m_context)
        EVP_DigestUpdate(m_context.get(), bytes.data(), size_t(bytes.size()));
    return *this;
}

QByteArray THash::Final()
{
    if (!m_context)
        return {};
    QByteArray digest(DigestSize(), 0);
    EVP_DigestFinal_ex(m_context.get(), reinterpret_cast<unsigned char*>(digest.data()), nullptr);
    EVP_DigestInit_ex2(m_context.get(), nullptr, nullptr);
    return digest;
}

QByteArray MD5BIN_Buffer(QByteArrayView data)
{
    return THash(THash::Md5).Update(data).Final();
}

QString MD5_Buffer(QByteArrayView data)
{
    return QString::fromLatin1(MD5BIN_Buffer(data).toHex().toUpper());
}
