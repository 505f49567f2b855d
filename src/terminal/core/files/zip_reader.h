// Reads ZIP archives entry by entry, never holding one whole.
#pragma once

#include <QDateTime>
#include <QFile>

#include <memory>
#include <optional>
#include <stdexcept>

class ZipError : public std::runtime_error {
public:
    enum Code { CannotRead = -1, NoEntry = -102, Malformed = -103, BadCrc = -105 };

    ZipError(Code code, const QString& archive) : std::runtime_error(archive.toStdString()), code(code) {}

    Code code;
};

struct zip_entry_info {
    QString name; // as the archive has it: check it before it joins a path
    uint16_t method = 0;
    QDateTime time;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    uint16_t nameLength = 0;
    uint32_t localHeaderOffset = 0;
};

// Every failure is a ZipError.
class CZipReader {
public:
    // Starts on the first entry.
    explicit CZipReader(const QString& path);
    ~CZipReader();

    // False when there is no such entry.
    bool GoToFirstFile();
    bool GoToNextFile();
    const zip_entry_info& GetCurrentFileInfo() const;

    void OpenCurrentFile();
    // Empty at the end of the entry.
    QByteArray ReadCurrentFile(qsizetype maxSize);
    // Checks the CRC of an entry that was read to its end.
    void CloseCurrentFile();

private:
    struct OpenEntry;

    void Require(bool condition, ZipError::Code code = ZipError::Malformed) const;
    QByteArray ReadAt(qint64 position, qint64 count);
    void ReadEndRecord();
    bool GoTo(int index, qint64 headerPosition);
    QByteArray TakeInput(qsizetype maxSize);
    void InflateInto(QByteArray& output);

    QFile m_file;
    qint64 m_prefix = 0; // bytes in front of the archive, which its offsets do not count
    qint64 m_directoryPosition = 0;
    int m_entryCount = 0;
    int m_index = 0;
    qint64 m_nextHeaderPosition = 0;
    std::optional<zip_entry_info> m_current;
    std::unique_ptr<OpenEntry> m_open;
};
