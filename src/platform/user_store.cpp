#include "platform/user_store.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <QFile>
#include <QNetworkInterface>
#include <QSettings>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

QString StoreDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kqv/";
}

QSettings OpenValues()
{
    return {StoreDirectory() + "user.conf", QSettings::IniFormat};
}

// Empty when it can be neither read nor made.
QByteArray UserKey()
{
    const QString path = StoreDirectory() + "user.key";
    if (FileSize(path) != kKeySize && EnsureDirectory(StoreDirectory())) {
        QFile::remove(path);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            file.write(RandomBytes(kKeySize));
    }
    const QByteArray key = ReadFile(path).value_or(QByteArray());
    return key.size() == kKeySize ? key : QByteArray();
}

const unsigned char* In(QByteArrayView bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* Out(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

enum class Direction { Open, Seal };

// Sealing fills the tag, opening checks it.
std::optional<QByteArray> RunGcm(Direction direction, QByteArrayView nonce, QByteArrayView input, QByteArray& tag)
{
    const bool seal = direction == Direction::Seal;
    const QByteArray key = UserKey();
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> owner(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* cipher = owner.get();
    QByteArray output(input.size(), '\0');
    int size = 0;
    const bool done = cipher && !key.isEmpty() &&
                      EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, In(key), In(nonce), seal) &&
                      (input.empty() || EVP_CipherUpdate(cipher, Out(output), &size, In(input), int(input.size()))) &&
                      (seal || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data())) &&
                      EVP_CipherFinal_ex(cipher, Out(output) + size, &size) &&
                      (!seal || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()));
    return done ? std::optional(std::move(output)) : std::nullopt;
}

} // namespace

QVariant UserValue(const QString& key, const QVariant& fallback)
{
    return OpenValues().value(key, fallback);
}

void SetUserValue(const QString& key, const QVariant& value)
{
    if (value.isValid())
        OpenValues().setValue(key, value);
    else
        OpenValues().remove(key);
}

std::optional<QByteArray> ProtectData(QByteArrayView secret)
{
    const QByteArray nonce = RandomBytes(kNonceSize);
    QByteArray tag(kTagSize, '\0');
    const auto body = RunGcm(Direction::Seal, nonce, secret, tag);
    return body ? std::optional<QByteArray>(nonce + tag + *body) : std::nullopt;
}

std::optional<QByteArray> UnprotectData(QByteArrayView sealed)
{
    ByteReader reader(sealed);
    const QByteArrayView nonce = reader.Bytes(kNonceSize);
    QByteArray tag = reader.Bytes(kTagSize).toByteArray();
    return reader.Overran() ? std::nullopt : RunGcm(Direction::Open, nonce, reader.Rest(), tag);
}

QByteArray RandomBytes(qsizetype count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(Out(bytes), int(count)) != 1)
        qFatal("The system's random source failed");
    return bytes;
}

void Wipe(QByteArray& secret)
{
    if (secret.isDetached())
        OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

QByteArray AdapterAddress()
{
    constexpr int kAddressSize = 6;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        QByteArray address = QByteArray::fromHex(adapter.hardwareAddress().toLatin1());
        if (!adapter.flags().testFlag(QNetworkInterface::IsLoopBack) && address.size() == kAddressSize)
            return address;
    }
    return {};
}
