#include "terminal/core/bars/bar_files.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"

namespace {

constexpr size_t kRecordSize = 32;
// Hong Kong's two boards share their files, so that a security keeps its history when it moves.
constexpr int kHongKongMainBoard = 31;
constexpr int kHongKongGrowthBoard = 32;
// Funds have three decimals from this day on. Their earlier records are in the old unit, ten times as large.
constexpr int kFirstFineFundDate = 20030303;

// Straight into the vector, which keeps room for the trading day's bar that ReadBars may add. A scan of the whole
// market spends most of its time here.
template <PlainRecord Record>
std::vector<Record> ReadNewest(const QString& path, int maximum)
{
    static_assert(sizeof(Record) == kRecordSize);
    std::vector<Record> records;
    const auto placeFor = [&records](size_t count) {
        records.reserve(count + 1);
        records.resize(count);
        return reinterpret_cast<char*>(records.data());
    };
    return maximum > 0 && ReadLastRecordsTo(path, kRecordSize, size_t(maximum), placeFor) ? records
                                                                                          : std::vector<Record>();
}

} // namespace

QString DayFileName(const SecurityId& security)
{
    if (!IsSafeFileName(security.code))
        return {};
    if (IsMainMarket(security.market))
        return GetMarketPrefix(security.market) + security.code + ".day";
    const int market = security.market == kHongKongGrowthBoard ? kHongKongMainBoard : security.market;
    return QString::number(market) + '#' + security.code + ".day";
}

QString BarFilePath(const SecurityId& security, BarFile file)
{
    if (!IsSafeFileName(security.code))
        return {};
    const QString prefix = GetMarketPrefix(security.market);
    switch (file) {
    case BarFile::Day: return DataPath(prefix + "/lday/" + DayFileName(security));
    case BarFile::Min5: return DataPath(prefix + "/fzline/" + prefix + security.code + ".lc5");
    case BarFile::Exday: return DataPath(prefix + "/exday/" + prefix + security.code + ".exd");
    }
    return {};
}

DayFileScale::DayFileScale(const stock_code_record* record)
{
    const SecurityKind kind = GetSecurityKind(record);
    m_unit = GetPriceDecimals(record) == 3 && !IsRepo(kind) ? 0.001 : 0.01;
    m_oldUnit = m_unit * 10;
    m_firstFineDate = IsFund(kind) ? kFirstFineFundDate : std::numeric_limits<int>::min();
    m_breadthMask = IsIndexRecord(record) ? 0xFFFF : 0;
}

day_file_record DayFileScale::ToRecord(const kline_bar& bar) const
{
    const auto units = [unit = UnitAt(bar.date)](float price) { return Saturate<uint32_t>(price / unit + 0.5); };
    return {bar.date,   units(bar.open), units(bar.high), units(bar.low),  units(bar.close),
            bar.amount, bar.volume,      bar.risingCount, bar.fallingCount};
}

std::vector<kline_bar> ReadDayFile(const stock_code_record* record, int maximum)
{
    if (!record)
        return {};
    std::vector<kline_bar> bars = ReadNewest<kline_bar>(BarFilePath(record->Id(), BarFile::Day), maximum);
    if (IsMainMarket(record->market)) {
        const DayFileScale scale(record);
        for (kline_bar& bar : bars)
            scale.ToBarInPlace(bar);
    }
    return bars;
}

std::vector<min5_file_record> ReadMin5File(const SecurityId& security, int maximum)
{
    return ReadNewest<min5_file_record>(BarFilePath(security, BarFile::Min5), maximum);
}

std::vector<exday_record> ReadExdayFile(const SecurityId& security)
{
    return ReadNewest<exday_record>(BarFilePath(security, BarFile::Exday), kAllBars);
}

size_t ReadDayFileRecords(const SecurityId& security, const std::function<char*(size_t count)>& placeFor)
{
    size_t read = 0;
    const auto place = [&](size_t count) {
        char* place = placeFor(count);
        read = place ? count : 0;
        return place;
    };
    return ReadLastRecordsTo(BarFilePath(security, BarFile::Day), kRecordSize, kAllBars, place) ? read : 0;
}

int CountBarFileRecords(const SecurityId& security, BarFile file)
{
    return Saturate<int>(FileSize(BarFilePath(security, file)) / qint64(kRecordSize));
}

DateRange GetDayFileRange(const SecurityId& security)
{
    const QString path = BarFilePath(security, BarFile::Day);
    const auto newest = ReadNewest<day_file_record>(path, 1);
    if (newest.empty())
        return {};
    const QByteArray oldest = ReadFilePart(path, 0, kRecordSize).value_or(QByteArray());
    return {ByteReader(oldest).I32(), newest.front().date};
}

std::vector<int> InferMinuteBarDates(std::span<const kline_bar> bars, int today)
{
    std::vector<int> dates(bars.size());
    int year = today / 10000;
    int laterMonthDay = today % 10000;
    for (size_t i = bars.size(); i-- > 0;) {
        if (bars[i].MonthDay() > laterMonthDay && year > 0)
            --year;
        laterMonthDay = bars[i].MonthDay();
        dates[i] = year * 10000 + laterMonthDay;
    }
    return dates;
}
