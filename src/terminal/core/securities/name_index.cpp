#include "terminal/core/securities/name_index.h"

#include "terminal/core/common/text.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"

#include <QSet>

#include <algorithm>

namespace {

// In GBK bytes.
constexpr int kMaxKeyWidth = 20;

qsizetype CountLeadingDigits(QStringView text)
{
    const auto end = std::ranges::find_if(text, [](QChar character) { return character < u'0' || character > u'9'; });
    return end - text.begin();
}

// What the text begins with, if a name of that width stands there with blanks between its characters.
QString NameCandidate(QStringView text, int width)
{
    return LeftGbk(RemoveBlanks(LeftGbk(text, std::min(2 * width, kMaxKeyWidth))), width);
}

} // namespace

void CStockNameIndex::Rebuild()
{
    *this = {};
    m_built = true;
    for (StockIndex stock = 0; stock < g_stockTable->GetStockCount(); ++stock)
        AddStock(stock);
}

void CStockNameIndex::AddStock(StockIndex stock, bool withName)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    if (!record || IsIndexRecord(record))
        return;
    if (!record->code.IsEmpty())
        m_codes.insert(record->Code(), stock);

    const QString name = RemoveBlanks(record->Name());
    if (!withName || name.isEmpty())
        return;
    m_names.insert(name, stock);
    if (const int width = GbkWidth(name); std::ranges::count(m_nameWidths, width) == 0)
        m_nameWidths.push_back(width);
}

StockList CStockNameIndex::FindInText(const QString& text, Search search)
{
    if (!m_built)
        Rebuild();
    StockList matches;
    QSet<StockIndex> seen;
    const auto lookUp = [&](const QHash<QString, StockIndex>& index, const QString& key) {
        if (const StockIndex stock = index.value(key, kNoStock); stock != kNoStock && !seen.contains(stock)) {
            seen.insert(stock);
            matches.push_back(stock);
        }
    };

    qsizetype endOfDigits = 0;
    for (qsizetype position = 0; position < text.size(); ++position) {
        const QStringView rest = QStringView(text).sliced(position);
        // A code is a whole run of digits, so that none is found inside a longer number.
        if (search & kCodes && position >= endOfDigits) {
            const qsizetype digits = CountLeadingDigits(rest);
            lookUp(m_codes, rest.first(digits).toString());
            endOfDigits = position + digits;
        }
        if (search & kNames)
            for (const int width : m_nameWidths)
                lookUp(m_names, NameCandidate(rest, width));
    }
    return matches;
}
