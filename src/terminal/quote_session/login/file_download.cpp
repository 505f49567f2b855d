#include "terminal/quote_session/login/file_download.h"

#include "libs/crypto/hash.h"
#include "platform/files.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/files/unzip.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

namespace {

// Any other length ends the file.
constexpr qsizetype kPartSize = 2048;

} // namespace

bool CFileDownload::RequestNext() const
{
    return IsFetchingParts() ? g_quoteProtocol->RequestFilePart(m_name, Received())
                             : g_quoteProtocol->RequestFileInfo(m_name);
}

CFileDownload::Result CFileDownload::ReadAnswer()
{
    return IsFetchingParts() ? ReadPart() : ReadInfo();
}

CFileDownload::Result CFileDownload::ReadInfo()
{
    const answer_status info = g_quoteProtocol->ReadAnswerStatus();
    if (info.value <= 0)
        return Result::Absent;
    m_size = info.value;
    m_digest = info.hasMessage ? info.message : QString();
    const bool current = FileSize(m_path) == m_size && !IsPackageRenewalUnfinished(m_path) &&
                         IsAnnouncedFile(ReadFile(m_path).value_or(QByteArray()));
    return current ? Result::Current : Result::Unfinished;
}

CFileDownload::Result CFileDownload::ReadPart()
{
    const QByteArray part = g_quoteProtocol->ReadAnswerText().Part();
    if (part.size() > m_size - Received())
        return Result::Damaged;
    m_bytes += part;
    if (part.size() == kPartSize)
        return Result::Unfinished;
    if (!IsAnnouncedFile(m_bytes))
        return Result::Damaged;
    if (IsZipFileName(m_path))
        MarkPackageRenewal(m_path); // until the caller has unpacked it
    if (SaveFile(m_path, m_bytes))
        return Result::Updated;
    ShowMessageBox("写盘错误!");
    return Result::NotWritten;
}

bool CFileDownload::IsAnnouncedFile(const QByteArray& bytes) const
{
    return bytes.size() == m_size &&
           (m_digest.isEmpty() || m_digest.compare(MD5_Buffer(bytes), Qt::CaseInsensitive) == 0);
}
