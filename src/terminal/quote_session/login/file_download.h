// Brings a local copy of one of the quote server's files up to date. The caller stamps each request and waits:
//
//   stamp, RequestNext(); when the answer has come, ReadAnswer(); and again for as long as that gives Unfinished.
#pragma once

#include <QByteArray>
#include <QString>

class CFileDownload {
public:
    // The old file is replaced only for Updated.
    enum class Result {
        Unfinished,
        Absent, // from the server
        Current,
        Updated,
        Damaged, // not of the size or the digest that was announced
        NotWritten,
    };

    CFileDownload(QString serverName, QString localPath) : m_name(std::move(serverName)), m_path(std::move(localPath))
    {}

    // First for the file's size and digest, then for its parts.
    bool RequestNext() const;
    // Tells the user when the file cannot be written.
    Result ReadAnswer();

    bool IsFetchingParts() const { return m_size > 0; }
    int Size() const { return m_size; }
    int Received() const { return int(m_bytes.size()); }
    int Percent() const { return m_size > 0 ? int(m_bytes.size() * 100 / m_size) : 0; }

private:
    Result ReadInfo();
    Result ReadPart();
    bool IsAnnouncedFile(const QByteArray& bytes) const;

    QString m_name;
    QString m_path;
    int m_size = 0;
    QString m_digest; // empty when the server gives none
    QByteArray m_bytes;
};
