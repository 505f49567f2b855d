// CQuoteProtocol: files, news, company information and warnings.
#include "terminal/quote_session/protocol/quote_protocol.h"

namespace {

constexpr int kFileNameWidth = 40;
constexpr int kWarningsAtOnce = 50;

} // namespace

bool CQuoteProtocol::RequestFileInfo(const QString& name)
{
    return Send(RequestBody(BodyCode::FileInfo).TerminatedText(name, kFileNameWidth));
}

bool CQuoteProtocol::RequestFilePart(const QString& name, int offset)
{
    return Send(RequestBody(BodyCode::FilePart).I32(offset).TerminatedText(name, kFileNameWidth));
}

bool CQuoteProtocol::RequestFile(const QString& name, int offset)
{
    constexpr int kLargestPart = 30000;
    return Send(RequestBody(BodyCode::File).I32(offset).I32(kLargestPart).TerminatedText(name, 100));
}

bool CQuoteProtocol::RequestNewsTitles(int category, int first)
{
    return Send(RequestBody(BodyCode::NewsTitles).U16(category).U16(first));
}

bool CQuoteProtocol::RequestNewsItem(int category, int item)
{
    return Send(RequestBody(BodyCode::NewsItem).U16(category).U16(item));
}

bool CQuoteProtocol::RequestRemoteNewsPart(int category, int item, int offset)
{
    return Send(RequestBody(BodyCode::NewsPart).U16(category).U16(item).I32(offset));
}

bool CQuoteProtocol::RequestCompanyInfo(const SecurityId& security)
{
    return Send(RequestBody(BodyCode::CompanyInfo).Security(security));
}

bool CQuoteProtocol::RequestCompanyInfoBlock(const SecurityId& security, int offset, bool large)
{
    RequestBody body(large ? BodyCode::CompanyInfoLargeBlock : BodyCode::CompanyInfoBlock);
    body.I32(offset);
    return Send(body.Security(security));
}

answer_status CQuoteProtocol::ReadAnswerStatus() const
{
    return DecodeAnswerStatus(Body());
}

answer_bytes CQuoteProtocol::ReadAnswerText() const
{
    return DecodeAnswerText(Body());
}

answer_bytes CQuoteProtocol::ReadAnswerData() const
{
    return DecodeAnswerData(Body());
}

bool CQuoteProtocol::RequestCompanyInfoIndex(const SecurityId& security)
{
    return Send(RequestBody(BodyCode::CompanyInfoIndex).Security(security));
}

std::vector<company_info_index_entry> CQuoteProtocol::ReadCompanyInfoIndex() const
{
    return DecodeCompanyInfoCategories<company_info_index_entry>(Body());
}

bool CQuoteProtocol::RequestCompanyInfoCategory(const SecurityId& security, int source)
{
    return Send(RequestBody(BodyCode::CompanyInfoCategory).Security(security).U16(source).U16(0));
}

std::vector<company_info_category> CQuoteProtocol::ReadCompanyInfoTitles() const
{
    return DecodeCompanyInfoCategories<company_info_category>(Body());
}

bool CQuoteProtocol::RequestCompanyInfoSection(const SecurityId& security, int source, int index,
                                               const company_info_category& category)
{
    constexpr qsizetype kMaxKeyLength = 78;
    const QByteArrayView key = category.key.View();
    RequestBody body(BodyCode::CompanyInfoSection);
    body.Security(security).U16(index).Bytes(key.first(std::min(key.size(), kMaxKeyLength))).PadTo(92);
    return Send(body.I32(category.offset).I32(category.length).U16(source).U16(0));
}

QByteArray CQuoteProtocol::ReadCompanyInfoText() const
{
    return DecodeCompanyInfoText(Body());
}

bool CQuoteProtocol::RequestServerWarnings(int lastNumber)
{
    return Send(RequestBody(BodyCode::ServerWarnings).U16(kWarningsAtOnce).I32(lastNumber).U32(0));
}

bool CQuoteProtocol::RequestRemoteWarnQuery(int fromDate, int toDate, int lastNumber)
{
    return Send(
        RequestBody(BodyCode::RemoteWarnQuery).U16(kWarningsAtOnce).I32(fromDate).I32(toDate).I32(lastNumber).U32(0));
}

std::vector<remote_warn_record> CQuoteProtocol::ReadCodeList(int room) const
{
    return OrEmpty(DecodeCountedRecords<remote_warn_record>(Body(), room));
}
