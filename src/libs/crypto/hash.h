// Digests: the hash that a server selects by number, and plain MD5.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct evp_md_ctx_st;

class THash {
public:
    enum Algorithm { Md5 = 0, Sha1 = 1, Sha256 = 2 };

    THash() = default;
    explicit THash(int algorithm) { SelectAlgo(algorithm); }

    // Starts a new digest. An unknown number gives false and leaves no algorithm selected.
    bool SelectAlgo(int algorithm);
    // 0 while no algorithm is selected.
    int DigestSize() const;

    THash& Update(QByteArrayView bytes);
    // The digest of all that was added since the last Final; empty while no algorithm is selected.
    QByteArray Final();

private:
    struct FreeContext {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, FreeContext> m_context;
};

// The 16 bytes of the digest.
QByteArray MD5BIN_Buffer(QByteArrayView data);
// The digest as 32 upper-case hexadecimal digits.
QString MD5_Buffer(QByteArrayView data);
