#include "libs/crypto/secrets.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

QByteArray RandomBytes(qsizetype count)
{
    QByteArray bytes(count, 0);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(count)) != 1)
        qFatal("The system has no random source"); // going on would make keys that anyone can guess
    return bytes;
}

void Wipe(std::span<char> bytes)
{
    if (!bytes.empty())
        OPENSSL_cleanse(bytes.data(), bytes.size());
}

void Wipe(QByteArray& bytes)
{
    if (bytes.isDetached())
        Wipe(std::span(bytes.data(), size_t(bytes.size())));
    bytes.clear();
}
