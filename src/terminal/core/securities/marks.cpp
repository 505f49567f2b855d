#include "terminal/core/securities/marks.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/stock_table.h"

namespace {

constexpr char kMarkSection[] = "MARK";
constexpr char kNoteSection[] = "TIP";
constexpr char kStoredLineBreak[] = "#$";

Profile OpenMarkFile()
{
    return Profile(UserPath("mark.dat"));
}

QString KeyOf(const stock_code_record& record)
{
    return Format("%02d%s", record.market, record.code);
}

void PutMark(Profile& file, stock_code_record& record, int mark)
{
    record.mark = uint8_t(mark);
    file.SetInt(kMarkSection, KeyOf(record), mark);
}

} // namespace

void CStockTable::LoadMarks()
{
    const Profile file = OpenMarkFile();
    for (MainMarket& market : m_markets)
        for (stock_code_record& record : market.records) {
            const int mark = file.Int(kMarkSection, KeyOf(record));
            record.mark = uint8_t(mark > kNoMark && mark <= kTextMark ? mark : kNoMark);
        }
}

void SetStockMark(stock_code_record* record, int mark)
{
    if (!record)
        return;
    Profile file = OpenMarkFile();
    PutMark(file, *record, mark);
    file.Save();
}

void SetStockMarkText(stock_code_record* record, const QString& text)
{
    if (!record)
        return;
    Profile file = OpenMarkFile();
    PutMark(file, *record, kTextMark);
    file.SetText(kNoteSection, KeyOf(*record), QString(text).replace("\r\n", "\n").replace("\n", kStoredLineBreak));
    file.Save();
}

std::optional<QString> GetStockMarkText(const stock_code_record* record, bool withHeader)
{
    if (!record || record->mark != kTextMark)
        return std::nullopt;
    const QString note =
        OpenMarkFile().Text(kNoteSection, KeyOf(*record), record->Name()).replace(kStoredLineBreak, "\r\n");
    return withHeader ? Format("%s(%s)%s%s", record->name, record->code, "标记文字(选中股票按Ctrl+Q修改)\r\n", note)
                      : note;
}

QString GetMarkSymbol(int mark)
{
    constexpr const char* kSymbols[] = {"①", "②", "③", "④", "⑤", "⑥", "T"};
    return mark > kNoMark && mark <= kTextMark ? kSymbols[mark - 1] : "";
}

std::optional<uint32_t> GetMarkColor(int mark)
{
    constexpr uint32_t kColors[] = {0x0000FF, 0x009000, 0xD96800, 0x00AFAF, 0xC8C840, 0xA400FF};
    return mark > kNoMark && mark < kTextMark ? std::optional(kColors[mark - 1]) : std::nullopt;
}
