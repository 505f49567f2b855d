#include "terminal/core/files/file_cipher.h"

#include "libs/crypto/hash.h"
#include "platform/files.h"

#include <QBuffer>
#include <QFile>

#include <array>

namespace {

using TeaBlock = std::array<uint32_t, 2>;
using TeaKey = std::array<uint32_t, 4>;

constexpr qsizetype kChainSize = 16;
constexpr qsizetype kTrailingZeros = 7;

TeaBlock TeaDecipher(TeaBlock block, const TeaKey& key)
{
    constexpr uint32_t kDelta = 0x9E3779B9;
    constexpr uint32_t kRounds = 16;
    auto& [y, z] = block;
    for (uint32_t sum = kDelta * kRounds; sum != 0; sum -= kDelta) {
        z -= ((y << 4) + key[2]) ^ (y + sum) ^ ((y >> 5) + key[3]);
        y -= ((z << 4) + key[0]) ^ (z + sum) ^ ((z >> 5) + key[1]);
    }
    return block;
}

// Deciphered, a chunk is a count of filler bytes, the filler, the data and seven zeros.
std::optional<QByteArray> DecryptBlock(QByteArrayView chunk, QByteArrayView chainValue)
{
    if (chunk.size() < kChainSize || chunk.size() % sizeof(TeaBlock) != 0)
        return std::nullopt;

    auto key = ByteReader(MD5BIN_Buffer(MD5BIN_Buffer(chainValue))).Read<TeaKey>();
    std::vector<TeaBlock> blocks = ParseRecords<TeaBlock>(chunk);
    for (TeaBlock& block : blocks) {
        const TeaBlock enciphered = std::exchange(block, TeaDecipher(block, key));
        key[0] = enciphered[0];
        key[1] = enciphered[1];
    }

    ByteReader plain(BytesOfRecords(blocks));
    plain.Skip(plain.U8());
    const QByteArrayView data = plain.Bytes(plain.Remaining() - kTrailingZeros);
    if (plain.Rest().count('\0') != kTrailingZeros)
        return std::nullopt;
    return data.toByteArray();
}

bool Decrypt(QIODevice& source, QIODevice& target, const QByteArray& keyText)
{
    if (keyText.isEmpty())
        return false;
    QByteArray chainValue = MD5BIN_Buffer(QByteArray(keyText).append('\0'));
    do {
        const QByteArray chunk = source.read(CFileCipher::kChunkSize);
        const auto data = DecryptBlock(chunk, chainValue);
        if (!data || target.write(*data) != data->size())
            return false;
        chainValue = chunk.last(kChainSize);
    } while (!source.atEnd());
    return true;
}

} // namespace

std::optional<QByteArray> CFileCipher::DecryptBuffer(QByteArrayView data, const QByteArray& keyText)
{
    QBuffer source;
    source.setData(QByteArray::fromRawData(data.data(), data.size()));
    QBuffer target;
    if (source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly) && Decrypt(source, target, keyText))
        return target.data();
    return std::nullopt;
}

bool CFileCipher::DecryptFile(const QString& sourcePath, const QString& targetPath, const QByteArray& keyText)
{
    QFile source;
    return OpenToRead(source, sourcePath) &&
           SaveFileWith(targetPath, [&](QFileDevice& target) { return Decrypt(source, target, keyText); });
}
