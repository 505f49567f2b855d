#include "terminal/core/files/zip_reader.h"

#include "platform/bytes.h"
#include "platform/files.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>

namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr qint64 kCentralHeaderSize = 46;
constexpr qint64 kLocalHeaderSize = 30;
constexpr qint64 kEndSearchRange = 65535;

constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kSizesFollowData = 1 << 3;

constexpr qsizetype kInputSize = 16 * 1024;

QDateTime ReadDosTime(ByteReader& header)
{
    const int time = header.U16();
    const int date = header.U16();
    return {QDate(1980 + (date >> 9), date >> 5 & 15, date & 31), QTime(time >> 11, time >> 5 & 63, (time & 31) * 2)};
}

} // namespace

struct CZipReader::OpenEntry {
    qint64 position = 0; // of the next compressed byte
    qint64 compressedLeft = 0;
    qint64 left = 0;
    uLong crc = 0;
    QByteArray input;
    z_stream stream{};

    ~OpenEntry() { inflateEnd(&stream); }
};

CZipReader::CZipReader(const QString& path)
{
    Require(OpenToRead(m_file, path), ZipError::CannotRead);
    ReadEndRecord();
    GoToFirstFile();
}

CZipReader::~CZipReader() = default;

void CZipReader::Require(bool condition, ZipError::Code code) const
{
    if (!condition)
        throw ZipError(code, m_file.fileName());
}

QByteArray CZipReader::ReadAt(qint64 position, qint64 count)
{
    Require(m_file.seek(position));
    QByteArray bytes = m_file.read(count);
    Require(bytes.size() == count);
    return bytes;
}

void CZipReader::ReadEndRecord()
{
    const qint64 tailPosition = std::max<qint64>(0, m_file.size() - kEndSearchRange);
    const QByteArray tail = ReadAt(tailPosition, m_file.size() - tailPosition);
    const qsizetype found = tail.lastIndexOf(BytesOf(kEndSignature));
    Require(found >= 0);

    ByteReader record = ByteReader(tail).At(found + qsizetype(sizeof kEndSignature));
    Require(record.U32() == 0); // this disk and the directory's
    m_entryCount = record.U16();
    Require(record.U16() == m_entryCount);
    m_directoryPosition = tailPosition + found - record.U32();
    m_prefix = m_directoryPosition - record.U32();
    record.Skip(2); // the comment's length
    Require(!record.Overran() && m_prefix >= 0);
}

bool CZipReader::GoToFirstFile()
{
    return GoTo(0, m_directoryPosition);
}

bool CZipReader::GoToNextFile()
{
    return m_current && GoTo(m_index + 1, m_nextHeaderPosition);
}

bool CZipReader::GoTo(int index, qint64 headerPosition)
{
    m_open.reset();
    m_current.reset();
    if (index >= m_entryCount)
        return false;

    const QByteArray bytes = ReadAt(headerPosition, kCentralHeaderSize);
    ByteReader header(bytes);
    Require(header.U32() == kCentralSignature);
    header.Skip(6); // versions and flags
    zip_entry_info entry{.method = header.U16(),
                         .time = ReadDosTime(header),
                         .crc = header.U32(),
                         .compressedSize = header.U32(),
                         .size = header.U32(),
                         .nameLength = header.U16()};
    const int extraLength = header.U16();
    const int commentLength = header.U16();
    header.Skip(8); // disk and attributes
    entry.localHeaderOffset = header.U32();
    entry.name = FromGbk(ReadAt(headerPosition + kCentralHeaderSize, entry.nameLength));

    m_index = index;
    m_nextHeaderPosition = headerPosition + kCentralHeaderSize + entry.nameLength + extraLength + commentLength;
    m_current = entry;
    return true;
}

const zip_entry_info& CZipReader::GetCurrentFileInfo() const
{
    if (!m_current)
        throw ZipError(ZipError::NoEntry, m_file.fileName());
    return *m_current;
}

void CZipReader::OpenCurrentFile()
{
    const zip_entry_info& entry = GetCurrentFileInfo();
    m_open.reset();

    const qint64 position = m_prefix + entry.localHeaderOffset;
    const QByteArray bytes = ReadAt(position, kLocalHeaderSize);
    ByteReader header(bytes);
    Require(header.U32() == kLocalSignature);
    header.Skip(2); // the version
    const bool sizesFollow = header.U16() & kSizesFollowData;
    Require(header.U16() == entry.method && (entry.method == kStored || entry.method == kDeflated));
    header.Skip(4); // the time
    for (const uint32_t expected : {entry.crc, entry.compressedSize, entry.size})
        Require(header.U32() == expected || sizesFollow);
    Require(header.U16() == entry.nameLength);

    auto open = std::make_unique<OpenEntry>();
    open->position = position + kLocalHeaderSize + entry.nameLength + header.U16();
    open->compressedLeft = entry.compressedSize;
    open->left = entry.size;
    if (entry.method == kDeflated)
        Require(inflateInit2(&open->stream, -MAX_WBITS) == Z_OK, ZipError::CannotRead);
    m_open = std::move(open);
}

QByteArray CZipReader::TakeInput(qsizetype maxSize)
{
    QByteArray bytes = ReadAt(m_open->position, std::min<qint64>(maxSize, m_open->compressedLeft));
    m_open->position += bytes.size();
    m_open->compressedLeft -= bytes.size();
    return bytes;
}

void CZipReader::InflateInto(QByteArray& output)
{
    z_stream& stream = m_open->stream;
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = uInt(output.size());
    while (stream.avail_out > 0) {
        if (stream.avail_in == 0) {
            m_open->input = TakeInput(kInputSize);
            stream.next_in = reinterpret_cast<const Bytef*>(m_open->input.constData());
            stream.avail_in = uInt(m_open->input.size());
        }
        const int status = inflate(&stream, Z_SYNC_FLUSH);
        Require(status == Z_OK || (status == Z_STREAM_END && stream.avail_out == 0));
    }
}

QByteArray CZipReader::ReadCurrentFile(qsizetype maxSize)
{
    Require(m_open != nullptr, ZipError::NoEntry);
    const qsizetype size = std::min<qint64>(maxSize, m_open->left);
    if (size <= 0)
        return {};

    QByteArray bytes;
    if (GetCurrentFileInfo().method == kStored) {
        bytes = TakeInput(size);
        Require(bytes.size() == size);
    } else {
        bytes.resize(size);
        InflateInto(bytes);
    }
    m_open->left -= size;
    m_open->crc = crc32(m_open->crc, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(size));
    return bytes;
}

void CZipReader::CloseCurrentFile()
{
    Require(m_open != nullptr, ZipError::NoEntry);
    const std::unique_ptr<OpenEntry> entry = std::move(m_open);
    Require(entry->left > 0 || entry->crc == GetCurrentFileInfo().crc, ZipError::BadCrc);
}
