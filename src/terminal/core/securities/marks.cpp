#include "terminal/core/securities/marks.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"

namespace {

constexpr char kMarkSection[] = "MARK";
constexpr char kNoteSection[] = "TIP";
constexpr char kStoredLineBreak[] = "#$";

// The terminal reads every security's mark at start-up from the file held in memory, by the rules of that reader;
// a mark or note written goes where those rules read it again.
// Marks that the file could not take are kept here for the run; the next save that succeeds writes them.
UnsavedProfile unsavedMarks;

Profile OpenMarkFile()
{
    return unsavedMarks.Open(UserPath("mark.dat"), ProfileRules::LaterHolds);
}

void SaveMarkFile(Profile file)
{
    if (!unsavedMarks.Save(std::move(file)))
        ShowMessageBox("不能保存标记!\n" + FileErrorText());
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

// The file holds only the marked securities: a key made for each of the table's would cost milliseconds at every start.
void CStockTable::LoadMarks()
{
    for (MainMarket& market : m_markets)
        for (stock_code_record& record : market.records)
            record.mark = kNoMark;
    const Profile file = OpenMarkFile();
    for (const QString& key : file.Keys(kMarkSection)) {
        const int market = ParseInt(key.left(2));
        stock_code_record* record = IsMainMarket(market) ? FindRecord(key.mid(2), market) : nullptr;
        if (!record || KeyOf(*record).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const int mark = file.Int(kMarkSection, key);
        record->mark = uint8_t(mark > kNoMark && mark <= kTextMark ? mark : kNoMark);
    }
}

void SetStockMark(stock_code_record* record, int mark)
{
    if (!record)
        return;
    Profile file = OpenMarkFile();
    PutMark(file, *record, mark);
    SaveMarkFile(std::move(file));
}

void SetStockMarkText(stock_code_record* record, const QString& text)
{
    if (!record)
        return;
    Profile file = OpenMarkFile();
    PutMark(file, *record, kTextMark);
    file.SetText(kNoteSection, KeyOf(*record), QString(text).replace("\r\n", "\n").replace("\n", kStoredLineBreak));
    SaveMarkFile(std::move(file));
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
