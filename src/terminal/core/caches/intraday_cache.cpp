#include "terminal/core/caches/intraday_cache.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/cache_files.h"

#include <QFile>

#include <deque>

namespace {

// A file of today's data starts with one of these for each security of the market; the slots follow as they come.
struct [[gnu::packed]] slot_index_entry {
    uint8_t valid;
    uint32_t offset;
};

class SlotFile {
public:
    constexpr SlotFile(const char* extension, qsizetype slotSize) : m_extension(extension), m_slotSize(slotSize) {}

    bool Reset(int market, int count) const { return SaveRecords(Path(market), std::vector<slot_index_entry>(count)); }

    // A whole slot, or nothing.
    QByteArray Read(const stock_code_record* record) const
    {
        QFile file;
        const auto entry = Open(file, record, QIODevice::ReadOnly);
        return entry && HasSlot(file, *entry, record) && file.seek(entry->offset) ? file.read(m_slotSize)
                                                                                  : QByteArray();
    }

    void Write(const stock_code_record* record, QByteArrayView bytes) const
    {
        QFile file;
        auto entry = Open(file, record, QIODevice::ReadWrite | QIODevice::ExistingOnly);
        if (!entry)
            return;
        if (!HasSlot(file, *entry, record))
            entry = {1, uint32_t(file.size())};
        // The index entry comes last, so that it never points at a slot that a full disk cut short.
        if (file.seek(entry->offset) &&
            file.write(bytes.toByteArray().leftJustified(m_slotSize, '\0', true)) == m_slotSize &&
            file.seek(IndexOffset(record)))
            file.write(BytesOf(*entry).toByteArray());
    }

private:
    QString Path(int market) const { return HqCachePath(GetMarketPrefix(market) + m_extension); }
    static qint64 IndexOffset(const stock_code_record* record)
    {
        return record->position * qint64(sizeof(slot_index_entry));
    }

    std::optional<slot_index_entry> Open(QFile& file, const stock_code_record* record, QIODevice::OpenMode mode) const
    {
        if (!record || record->position < 0)
            return std::nullopt;
        if (!OpenFile(file, Path(record->market), mode) || !file.seek(IndexOffset(record)))
            return std::nullopt;
        const auto entries = ParseRecords<slot_index_entry>(file.read(sizeof(slot_index_entry)));
        return entries.empty() ? std::nullopt : std::optional(entries.front());
    }

    // To read, a plain file only, so that nothing else in its place can hold the reader.
    static bool OpenFile(QFile& file, const QString& path, QIODevice::OpenMode mode)
    {
        if (mode == QIODevice::ReadOnly)
            return OpenToRead(file, path);
        file.setFileName(ResolvePath(path));
        return file.open(mode | QIODevice::Unbuffered);
    }

    bool HasSlot(const QFile& file, slot_index_entry entry, const stock_code_record* record) const
    {
        return entry.valid == 1 && entry.offset > IndexOffset(record) && entry.offset + m_slotSize <= file.size();
    }

    const char* m_extension;
    qsizetype m_slotSize;
};

constexpr SlotFile kMinuteSlots(".TFZ", sizeof(MinuteSeries));
constexpr SlotFile kTickSlots(".TIK", kCachedTicks * sizeof(tick_trade));
constexpr SlotFile kBookSlots(".TBS", kCachedBookRecords * sizeof(book_record));

// The padding of a slot starts at the first record without a time.
template <PlainRecord Record>
std::vector<Record> LeadingRecords(const QByteArray& slot)
{
    std::vector<Record> records = ParseRecords<Record>(slot);
    records.erase(std::ranges::find_if(records, [](const Record& record) { return record.minute == 0; }),
                  records.end());
    return records;
}

template <PlainRecord Record>
std::vector<Record> ReadWholeRecords(const QString& path, qint64 offset = 0, int maximum = INT_MAX)
{
    return ReadCachedRecords<Record>(path, offset, maximum).value_or(std::vector<Record>());
}

QString HistoryPath(const QString& name = {})
{
    return UserPath("zst_cache/" + name);
}

QString HistoryMinutePath(const stock_code_record* record)
{
    if (!record || !IsSafeFileName(record->Code()))
        return {};
    return HistoryPath(GetMarketPrefix(record->market) + record->Code() + ".zst");
}

QString HistoryTickPath()
{
    return HistoryPath("histicache.htc");
}

QString BigOrderPath()
{
    return HqCachePath("bigvol.dat");
}

struct HistoryTickBlock {
    SecurityId security;
    int date;
    int count;
    qint64 offset;
};

constexpr size_t kMaxHistoryTickBlocks = 1000;
// Newest first. Blocks of earlier runs stay in the file but are never read again.
std::deque<HistoryTickBlock> historyTickIndex;

} // namespace

bool ResetIntradayCaches(int market, int count)
{
    return kMinuteSlots.Reset(market, count) && kTickSlots.Reset(market, count) && kBookSlots.Reset(market, count);
}

std::optional<MinuteSeries> ReadMinuteCache(const stock_code_record* record)
{
    const auto series = ParseRecords<MinuteSeries>(kMinuteSlots.Read(record));
    return series.empty() ? std::nullopt : std::optional(series.front());
}

std::vector<tick_trade> ReadTickCache(const stock_code_record* record)
{
    return LeadingRecords<tick_trade>(kTickSlots.Read(record));
}

std::vector<book_record> ReadTickStatCache(const stock_code_record* record)
{
    return LeadingRecords<book_record>(kBookSlots.Read(record));
}

void WriteMinuteCache(const stock_code_record* record, std::span<const minute_point> points)
{
    kMinuteSlots.Write(record, BytesOfRecords(points));
}

void WriteTickCache(const stock_code_record* record, std::span<const tick_trade> ticks)
{
    kTickSlots.Write(record, BytesOfRecords(ticks));
}

void WriteTickStatCache(const stock_code_record* record, std::span<const book_record> records)
{
    kBookSlots.Write(record, BytesOfRecords(records));
}

std::optional<history_minute_day> ReadMinuteCache(const stock_code_record* record, int date)
{
    for (const history_minute_day& day : ReadWholeRecords<history_minute_day>(HistoryMinutePath(record))) {
        if (day.date == date)
            return day;
    }
    return std::nullopt;
}

void WriteMinuteCache(const stock_code_record* record, int date, uint32_t value, std::span<const minute_point> points)
{
    const QString path = HistoryMinutePath(record);
    if (path.isEmpty() || ReadMinuteCache(record, date))
        return;
    history_minute_day day{date, value};
    std::copy_n(points.begin(), std::min(points.size(), day.points.size()), day.points.begin());
    if (const qint64 size = FileSize(path); size % sizeof day != 0)
        QFile::resize(ResolvePath(path), size - size % sizeof day);
    AppendToFile(path, BytesOf(day));
}

std::optional<std::vector<tick_trade>> ReadHistoryTickCache(const stock_code_record* record, int date)
{
    if (!record)
        return std::nullopt;
    const SecurityId security = record->Id();
    const auto block = std::ranges::find_if(historyTickIndex, [&](const HistoryTickBlock& entry) {
        return entry.date == date && entry.security == security;
    });
    if (block == historyTickIndex.end())
        return std::nullopt;
    auto ticks = ReadWholeRecords<tick_trade>(HistoryTickPath(), block->offset, block->count);
    return std::ssize(ticks) == block->count ? std::optional(std::move(ticks)) : std::nullopt;
}

void WriteHistoryTickCache(const stock_code_record* record, int date, std::span<const tick_trade> ticks)
{
    const qint64 offset = FileSize(HistoryTickPath());
    if (!record || !AppendToFile(HistoryTickPath(), BytesOfRecords(ticks)))
        return;
    historyTickIndex.push_front({record->Id(), date, int(ticks.size()), offset});
    if (historyTickIndex.size() > kMaxHistoryTickBlocks)
        historyTickIndex.pop_back();
}

void ClearHistoryCaches()
{
    historyTickIndex.clear();
    for (const QString& name : ListFiles(HistoryPath()))
        RemoveFile(HistoryPath(name));
}

bool SaveBigOrderList(std::span<const big_order_record> records)
{
    return SaveRecords(BigOrderPath(), records);
}

std::vector<big_order_record> LoadBigOrderList()
{
    return ReadWholeRecords<big_order_record>(BigOrderPath(), 0, kMaxBigOrders);
}
