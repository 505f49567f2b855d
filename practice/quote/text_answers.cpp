// Files, news and company texts, all of which travel in parts.

#include "libs/crypto/hash.h"
#include "platform/gbk.h"
#include "practice/quote/answers.h"
#include "practice/quote/server_files.h"
#include "practice/quote/texts.h"

namespace practice {

namespace {

constexpr int kPartSize = 2048;
constexpr int kLargePartSize = 10240;
constexpr int kLargestFilePart = 30000;
constexpr int kTitlesPerPage = 18;
constexpr qsizetype kLargestSection = 30720; // what one answer of a category may hold
constexpr size_t kMostSections = 40;

enum NewsKind { SingleText = 117, TitleList = 124 };

QByteArray PartOf(const QByteArray& whole, int offset, int size)
{
    return offset < 0 || size < 0 ? QByteArray() : whole.mid(offset, size);
}

QByteArray WithLength(const QByteArray& part)
{
    return ByteWriter().U16(part.size()).Bytes(part).Take();
}

QByteArray ReadNewsText(Query& query)
{
    const std::vector<Article> articles = NewsOf(query.market, query.U16());
    const size_t item = query.U16();
    return item < articles.size() ? ToGbk(articles[item].text) : QByteArray();
}

const QByteArray* ReplacedText(const Query& query, const Security* security)
{
    const auto found = security ? query.settings.companyTexts.find(security->code) : query.settings.companyTexts.end();
    return found == query.settings.companyTexts.end() ? nullptr : &found->second;
}

// A text put in place of the generated one goes in as many sections as it needs, each cut on a character.
std::vector<Article> SectionsOfText(QByteArrayView text)
{
    std::vector<Article> sections;
    while (!text.isEmpty() && sections.size() < kMostSections) {
        qsizetype size = 0;
        while (size < text.size() && size + (IsGbkLeadByte(text[size]) ? 2 : 1) <= kLargestSection)
            size += IsGbkLeadByte(text[size]) ? 2 : 1;
        const QString title = sections.empty() ? QString("公司概况") : QString("公司概况%1").arg(sections.size() + 1);
        sections.push_back({title, FromGbk(text.first(std::min(size, text.size())))});
        text = text.sliced(std::min(size, text.size()));
    }
    return sections;
}

std::vector<Article> SectionsOf(const Query& query, const Security* security, int kind = 0)
{
    if (const QByteArray* text = ReplacedText(query, security))
        return SectionsOfText(*text);
    return security ? CompanyTextOf(query.market, *security, kind) : std::vector<Article>();
}

QByteArray ReadWholeCompanyText(Query& query)
{
    const Security* security = query.ReadSecurity();
    if (const QByteArray* text = ReplacedText(query, security))
        return *text;
    QByteArray whole;
    for (const Article& section : SectionsOf(query, security))
        whole += ToGbk(section.text);
    return whole;
}

// Each section's title, a key if one is wanted, and its place in the whole text.
QByteArray Contents(const std::vector<Article>& sections, qsizetype titleWidth, qsizetype keyWidth)
{
    ByteWriter out;
    out.U16(sections.size());
    int offset = 0;
    for (const Article& section : sections) {
        const int length = GbkWidth(section.text);
        out.Text(section.title, titleWidth);
        if (keyWidth > 0)
            out.Text(section.title, keyWidth);
        out.I32(offset).I32(length);
        offset += length;
    }
    return out.Take();
}

} // namespace

QByteArray AnswerFileInfo(Query& query)
{
    const QByteArray file = query.files.Get(query.TerminatedText());
    return ByteWriter().U32(file.size()).U8(!file.isEmpty()).TerminatedText(MD5_Buffer(file).toLower(), 33).Take();
}

QByteArray AnswerFilePart(Query& query)
{
    const int offset = query.I32();
    return WithLength(PartOf(query.files.Get(query.TerminatedText()), offset, kPartSize));
}

QByteArray AnswerFile(Query& query)
{
    const int offset = query.I32();
    const int size = std::min(query.I32(), kLargestFilePart);
    const QByteArray part = PartOf(query.files.Get(query.TerminatedText()), offset, size);
    return ByteWriter().U32(part.size()).Bytes(part).Take();
}

QByteArray AnswerNewsCategories(Query&)
{
    ByteWriter out;
    out.U16(std::size(kNewsCategories));
    for (const NewsCategory& category : kNewsCategories)
        out.TerminatedText(category.name, 22);
    for (const NewsCategory& category : kNewsCategories)
        out.U16(category.singleText ? SingleText : TitleList);
    return out.Zeros(40 * std::ssize(kNewsCategories)).Take();
}

QByteArray AnswerNewsTitles(Query& query)
{
    const std::vector<Article> articles = NewsOf(query.market, query.U16());
    ByteWriter out;
    out.U16(articles.size());
    for (const Article& article : articles | std::views::drop(query.U16()) | std::views::take(kTitlesPerPage))
        out.TerminatedText(article.title, 74);
    return out.Take();
}

QByteArray AnswerNewsLength(Query& query)
{
    return ByteWriter().U32(ReadNewsText(query).size()).U8(0).Take();
}

QByteArray AnswerNewsPart(Query& query)
{
    const QByteArray text = ReadNewsText(query);
    return WithLength(PartOf(text, query.I32(), kPartSize));
}

QByteArray AnswerCompanyTextLength(Query& query)
{
    return ByteWriter().U32(ReadWholeCompanyText(query).size()).U8(0).Take();
}

QByteArray AnswerCompanyTextBlock(Query& query)
{
    const int offset = query.I32();
    return WithLength(PartOf(ReadWholeCompanyText(query), offset, query.variant ? kLargePartSize : kPartSize));
}

QByteArray AnswerCompanyIndex(Query& query)
{
    return Contents(SectionsOf(query, query.ReadSecurity()), 16, 0);
}

QByteArray AnswerCompanyTitles(Query& query)
{
    const Security* security = query.ReadSecurity();
    return Contents(SectionsOf(query, security, query.U16()), 64, 80);
}

QByteArray AnswerCompanySection(Query& query)
{
    constexpr qsizetype kKindOffset = 98;
    const ByteReader fields = query.At(query.Position());
    const std::vector<Article> sections = SectionsOf(query, query.ReadSecurity(), fields.At(kKindOffset).U16());
    const size_t section = query.U16();
    const QByteArray text = section < sections.size() ? ToGbk(sections[section].text) : QByteArray();
    return ByteWriter().Bytes(fields.At(0).Bytes(10)).PadTo(10).Bytes(WithLength(text)).Take();
}

} // namespace practice
