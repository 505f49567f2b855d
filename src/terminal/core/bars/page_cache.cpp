#include "terminal/core/bars/page_cache.h"

#include "platform/files.h"
#include "terminal/core/bars/bar_writers.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/settings/user_settings.h"

namespace {

// On disk: the 16-bit number of pages, 16 zero bits, and the pages.
struct CacheFile {
    int pages = 0; // kWholeHistory once the oldest bar is in
    std::vector<kline_bar> bars;
};

// Empty for what is not cached.
QString CachePath(const stock_code_record* record, KLINE_PERIOD period, int page)
{
    if (!record || period != KLINE_PERIOD::Day || page < 1)
        return {};
    const QString name = DayFileName(record->Id());
    return name.isEmpty() ? name : UserPath("cache/" + name);
}

// A damaged file counts as an empty one.
CacheFile Load(const QString& path)
{
    const QByteArray bytes = ReadFile(path).value_or(QByteArray());
    ByteReader reader(bytes);
    const int pages = reader.I16();
    const bool soundHeader = reader.I16() == 0 && pages > 0 && pages <= kWholeHistory;
    std::vector<kline_bar> bars = ParseRecords<kline_bar>(reader.Rest());
    if (!soundHeader || bars.empty() || (pages != kWholeHistory && std::ssize(bars) < pages * g_barPageSize))
        return {};
    return {pages, std::move(bars)};
}

void StorePage(const QString& path, int page, std::span<const kline_bar> bars)
{
    CacheFile file = Load(path);
    if (file.pages == kWholeHistory || (page != kWholeHistory && page != file.pages + 1))
        return;
    file.bars.resize(page == kWholeHistory ? 0 : file.pages * g_barPageSize);
    const int pages = std::ssize(bars) < g_barPageSize ? kWholeHistory : page;
    SaveFile(
        path,
        ByteWriter().I16(int16_t(pages)).I16(0).Bytes(BytesOfRecords(file.bars)).Bytes(BytesOfRecords(bars)).Data());
}

void FeedDayFile(const stock_code_record* record, std::span<const kline_bar> bars)
{
    // The answers of the additional markets are merged by their own reader.
    if (bars.empty() || !IsMainMarket(record->market) || record->Id() == CompositeIndex())
        return;
    const bool dayIsOver = bars.back().date < g_tradingDate;
    MergeDayBars(record, dayIsOver ? bars : bars.first(bars.size() - 1));
}

} // namespace

std::vector<kline_bar> ReadBarCache(const stock_code_record* record, KLINE_PERIOD period, int page, int maximum)
{
    const CacheFile file = Load(CachePath(record, period, page));
    if (page > file.pages || page < 1)
        return {};
    const int first = page == kWholeHistory ? 0 : (page - 1) * g_barPageSize;
    const auto from = file.bars.begin() + std::min<qsizetype>(first, std::ssize(file.bars));
    return {from, from + std::clamp<qsizetype>(maximum, 0, file.bars.end() - from)};
}

void WriteBarCache(const stock_code_record* record, KLINE_PERIOD period, int page, std::span<const kline_bar> bars)
{
    const QString path = CachePath(record, period, page);
    if (path.isEmpty())
        return;
    StorePage(path, page, bars);
    if (g_settings.dayWriteDisk)
        FeedDayFile(record, bars);
}
