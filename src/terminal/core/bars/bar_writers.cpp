#include "terminal/core/bars/bar_writers.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"

#include <QFileInfo>

namespace {

constexpr qsizetype kRecordSize = 32;

// The yyyymmdd of each whole record.
std::vector<int> DatesOf(QByteArrayView records, BarFile file)
{
    records.truncate(records.size() / kRecordSize * kRecordSize);
    if (file == BarFile::Min5)
        return InferMinuteBarDates(ParseRecords<min5_file_record>(records), GetNewestBarDate());
    std::vector<int> dates(records.size() / kRecordSize);
    ByteReader reader(records);
    for (int& date : dates)
        date = reader.Read<exday_record>().date;
    return dates;
}

QByteArray Splice(QByteArray stored, QByteArrayView batch, BarFile file)
{
    const std::vector<int> dates = DatesOf(stored, file);
    const auto [first, last] = std::ranges::minmax(DatesOf(batch, file));
    const auto from = std::find_if(dates.begin(), dates.end(), [first](int date) { return date >= first; });
    const auto to = std::find_if(from, dates.end(), [last](int date) { return date > last; });
    stored.truncate(std::ssize(dates) * kRecordSize);
    stored.replace((from - dates.begin()) * kRecordSize, (to - from) * kRecordSize, batch);
    return stored;
}

bool AskToPassOver()
{
    return ShowMessageBox("文件打开或创建失败!请确定目录是否可写或是否有防病毒软件干扰!\n是否继续?",
                          PromptIcon::Warning, PromptButtons::OkCancel) == Button::Ok;
}

bool MayWrite(const QString& path)
{
    const QFileInfo file(ResolvePath(path));
    const QFileInfo directory(file.path());
    return directory.isDir() && directory.isWritable() && (!file.exists() || file.isWritable());
}

bool Merge(const SecurityId& security, BarFile file, QByteArrayView batch)
{
    if (batch.empty())
        return true;
    const QString path = BarFilePath(security, file);
    std::optional<QByteArray> stored = ReadFile(path);
    if (path.isEmpty() || (!stored && QFileInfo::exists(ResolvePath(path))))
        return AskToPassOver();
    if (SaveFile(path, Splice(std::move(stored).value_or(QByteArray()), batch, file)))
        return true;
    if (!MayWrite(path))
        return AskToPassOver();
    ShowMessageBox("写文件失败,请确定目录是否可写,硬盘空间是否足够!");
    return false;
}

} // namespace

bool MergeDayFile(const SecurityId& security, std::span<const day_file_record> records)
{
    return Merge(security, BarFile::Day, BytesOfRecords(records));
}

bool MergeDayBars(const stock_code_record* record, std::span<const kline_bar> bars)
{
    if (!IsMainMarket(record->market))
        return Merge(record->Id(), BarFile::Day, BytesOfRecords(bars));
    const DayFileScale scale(record);
    std::vector<day_file_record> records;
    for (const kline_bar& bar : bars)
        records.push_back(scale.ToRecord(bar));
    return MergeDayFile(record->Id(), records);
}

bool MergeExdayFile(const SecurityId& security, std::span<const exday_record> records)
{
    return Merge(security, BarFile::Exday, BytesOfRecords(records));
}

bool MergeMin5File(const SecurityId& security, std::span<const min5_file_record> records)
{
    return Merge(security, BarFile::Min5, BytesOfRecords(records));
}

int GetNewestBarDate()
{
    const int known = std::max(g_tradingDate, g_localDataDate);
    return known > 0 ? known : Clock::Today();
}
