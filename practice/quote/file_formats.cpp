#include "practice/quote/file_formats.h"

#include "libs/codecs/compression.h"
#include "libs/crypto/hash.h"
#include "platform/bytes.h"

#include <zlib.h>

namespace practice {

namespace {

constexpr uint32_t kLocalHeader = 0x04034B50;
constexpr uint32_t kCentralHeader = 0x02014B50;
constexpr uint32_t kEndRecord = 0x06054B50;
constexpr uint16_t kZipVersion = 20;
// 2024-01-01, whatever the day, so that a package keeps its digest.
constexpr uint16_t kDosDate = (2024 - 1980) << 9 | 1 << 5 | 1;

// A zlib stream without its two bytes of header and four of checksum.
QByteArray RawDeflate(const QByteArray& bytes)
{
    return Deflate(bytes).sliced(2).chopped(4);
}

using TeaKey = std::array<uint32_t, 4>;

void TeaEncipher(uint32_t& y, uint32_t& z, const TeaKey& key)
{
    constexpr uint32_t kDelta = 0x9E3779B9;
    constexpr int kRounds = 16;
    uint32_t sum = 0;
    for (int round = 0; round < kRounds; ++round) {
        sum += kDelta;
        y += ((z << 4) + key[0]) ^ (z + sum) ^ ((z >> 5) + key[1]);
        z += ((y << 4) + key[2]) ^ (y + sum) ^ ((y >> 5) + key[3]);
    }
}

} // namespace

QByteArray MakeZip(const std::vector<PackedFile>& files)
{
    ByteWriter archive, directory;
    for (const PackedFile& file : files) {
        const QByteArray name = ToGbk(file.name);
        const QByteArray packed = RawDeflate(file.bytes);
        ByteWriter shared;
        shared.U16(kZipVersion).U16(0).U16(Z_DEFLATED).U16(0).U16(kDosDate);
        shared.U32(crc32(0, reinterpret_cast<const Bytef*>(file.bytes.constData()), file.bytes.size()));
        shared.U32(packed.size()).U32(file.bytes.size()).U16(name.size()).U16(0);

        directory.U32(kCentralHeader).U16(kZipVersion).Bytes(shared.Data()).Zeros(10).U32(archive.Size()).Bytes(name);
        archive.U32(kLocalHeader).Bytes(shared.Data()).Bytes(name).Bytes(packed);
    }
    const qsizetype directoryOffset = archive.Size();
    archive.Bytes(directory.Data()).U32(kEndRecord).Zeros(4).U16(files.size()).U16(files.size());
    return archive.U32(directory.Size()).U32(directoryOffset).U16(0).Take();
}

QByteArray MakeKeyFile(const QString& key, const QByteArray& keyData, const QString& value, const QByteArray& valueData)
{
    enum NodeType { EmptyKey = 0, BinaryKey = 1, BinaryValue = 65 };
    constexpr int kHeaderSize = 84, kNodeSize = 100, kNodes = 3, kNone = -1;

    ByteWriter out;
    out.Text("Registry ver:1.0 (1999-9-28)", 64).I32(kHeaderSize).I32(kHeaderSize + kNodes * kNodeSize);
    out.I32(kNodes).I32(0).I32(kNodes);
    const auto putNode = [&out](const QString& name, NodeType type, qsizetype size, qsizetype offset, int parent,
                                int child) {
        out.TerminatedText(name, 64)
            .I32(type)
            .I32(0)
            .U32(size)
            .U32(offset)
            .I32(kNone)
            .I32(kNone)
            .I32(parent)
            .I32(child)
            .I32(1);
    };
    putNode("Root", EmptyKey, 0, 0, kNone, 1);
    putNode(key, BinaryKey, keyData.size(), 0, 0, 2);
    putNode(value, BinaryValue, valueData.size(), keyData.size(), 1, kNone);
    return out.Bytes(keyData).Bytes(valueData).Take();
}

QByteArray EncipherFile(const QByteArray& plain, QByteArrayView key)
{
    const qsizetype filler = 8 - plain.size() % 8;
    const QByteArray padded = ByteWriter().U8(filler).Zeros(filler).Bytes(plain).Zeros(7).Take();
    const QByteArray digest = MD5BIN_Buffer(MD5BIN_Buffer(MD5BIN_Buffer(key)));
    auto blockKey = ByteReader(digest).Read<TeaKey>();

    ByteWriter out;
    for (ByteReader in(padded); !in.AtEnd();) {
        uint32_t y = in.U32();
        uint32_t z = in.U32();
        TeaEncipher(y, z, blockKey);
        out.U32(blockKey[0] = y).U32(blockKey[1] = z);
    }
    return out.Take();
}

} // namespace practice
