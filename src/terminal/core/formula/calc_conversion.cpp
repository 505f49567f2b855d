#include "terminal/core/formula/calc_conversion.h"

#include "platform/numbers.h"
#include "terminal/core/bars/aggregation.h"
#include "terminal/core/bars/bar_files.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"

#include <bit>
#include <cstring>

namespace {

constexpr int kFirstYearWithBreadth = 1997; // of an index's rising and falling counts
constexpr uint64_t kMaxCalcVolume = 4'200'000'000;

// Field by field: the packed time built aside and then copied costs a stall at every bar.
void SetTime(calc_time& time, int date, int minute = 0)
{
    const tag_NTime day = tag_NTime::FromDate(date);
    time.year = day.year;
    time.month = day.month;
    time.day = day.day;
    time.hour = uint8_t(minute / 60);
    time.minute = uint8_t(minute % 60);
    time.second = 0;
}

// The bytes of a calc_time, in the low seven of a word, so that a bar takes its time in one store.
constexpr uint64_t TimeBytes(tag_NTime day, int minute = 0)
{
    static_assert(std::endian::native == std::endian::little && sizeof(calc_time) < sizeof(uint64_t));
    return uint16_t(day.year) | uint64_t(day.month) << offsetof(calc_time, month) * 8 |
           uint64_t(day.day) << offsetof(calc_time, day) * 8 |
           uint64_t(uint8_t(minute / 60)) << offsetof(calc_time, hour) * 8 |
           uint64_t(uint8_t(minute % 60)) << offsetof(calc_time, minute) * 8;
}

// Bars run through the days of a month in turn: a date in the month of the one before needs only its day, which saves
// the divisions at most bars.
class DayTimes {
public:
    uint64_t Bytes(int date)
    {
        if (const int64_t day = int64_t(date) - m_monthStart; day >= 0 && day < kDaysRoom)
            return m_monthBytes | uint64_t(day) << kDayShift;
        tag_NTime time = tag_NTime::FromDate(date);
        m_monthStart = date >= 0 ? date - time.day : kNoMonth;
        const uint8_t day = std::exchange(time.day, 0);
        m_monthBytes = TimeBytes(time);
        return m_monthBytes | uint64_t(day) << kDayShift;
    }

private:
    static constexpr int kDaysRoom = 100;                                        // yyyymm00 to yyyymm99
    static constexpr int64_t kNoMonth = std::numeric_limits<int64_t>::min() / 2; // no date lies within its room
    static constexpr int kDayShift = offsetof(calc_time, day) * 8;

    int64_t m_monthStart = kNoMonth;
    uint64_t m_monthBytes = 0; // of the month's day 0
};

calc_quote::Book BookOf(const quote_snapshot& quote)
{
    calc_quote::Book book{quote.bidPrice[0], quote.askPrice[0]};
    for (int level = 0; level < calc_quote::Book::kLevels; ++level) {
        book.bidPrice[level] = quote.bidPrice[level];
        book.bidVolume[level] = quote.bidVolume[level];
        book.askPrice[level] = quote.askPrice[level];
        book.askVolume[level] = quote.askVolume[level];
    }
    return book;
}

calc_quote::Index IndexFiguresOf(const quote_snapshot& quote)
{
    return {quote.lead,
            quote.furtherPrice,
            quote.bidVolume[0],
            quote.askVolume[0],
            {quote.bidPrice[0], quote.bidPrice[1], quote.bidPrice[2], quote.askPrice[0], quote.askPrice[1]}};
}

float Ratio(float part, float whole)
{
    return whole > kMinPrice ? part / whole : 0;
}

void FillPerShareValues(calc_finance& finance, const stock_code_record* record)
{
    const finance_figures& figures = record->base.finance;
    if (IsWarrant(GetSecurityKind(record))) {
        const WarrantMeasures measures = CalcWarrantMeasures(record, g_stockTable->GetQuote(record));
        finance.warrant = {measures.gearing, measures.intrinsicValue, measures.premium};
    } else if (figures.zgb > 1) {
        const float yearlyProfit = Ratio(figures.jly * 12, record->base.reportMonths);
        finance.perShare = {figures.wfply / figures.zgb, yearlyProfit / figures.zgb, figures.zbgjj / figures.zgb};
        finance.netAssetsPerShare = figures.jzc / figures.zgb;
    }
    if (std::abs(finance.netAssetsPerShare) < kMinPrice)
        finance.netAssetsPerShare = figures.tzmgjz;
}

// Writes the bars of one security and period one after the other, field by field into the room: a whole record
// built aside and then copied costs a stall at every bar.
class BarWriter {
public:
    BarWriter(const stock_code_record* record, KLINE_PERIOD period)
        : m_byMinute(IsMinutePeriod(period)),
          m_inHundreds(!m_byMinute && period != KLINE_PERIOD::Day && IsWarrant(GetSecurityKind(record))),
          m_isIndex(IsIndexRecord(record))
    {}

    // Inlined into the loops over every bar: a call would cost as much as the work.
    [[gnu::always_inline]] void Write(const kline_bar& bar, calc_bar& out)
    {
        // The time in one store that takes the open's first byte too, which the open then overwrites: stores are what
        // a packed bar costs, and field by field its time took five.
        static_assert(offsetof(calc_bar, open) == sizeof(calc_time));
        const uint64_t time =
            m_byMinute ? TimeBytes(tag_NTime::FromDate(bar.MonthDay()), bar.Minute()) : m_days.Bytes(bar.date);
        std::memcpy(&out, &time, sizeof(time));
        out.open = bar.open;
        out.high = bar.high;
        out.low = bar.low;
        out.close = bar.close;
        out.amount = bar.amount;
        out.volume =
            m_inHundreds ? uint32_t(std::min(uint64_t(bar.volume) * kWarrantVolumeUnit, kMaxCalcVolume)) : bar.volume;
        const bool withBreadth = m_isIndex && out.time.year >= kFirstYearWithBreadth;
        out.rising = withBreadth ? bar.risingCount : 0;
        out.falling = withBreadth ? bar.fallingCount : 0;
    }

private:
    const bool m_byMinute;
    const bool m_inHundreds;
    const bool m_isIndex;
    DayTimes m_days;
};

template <typename Value>
Value LoadAt(const char* at)
{
    Value value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// A record as stored, field by field into registers, before its bar is written over its start: the whole record
// copied aside and then read back costs a stall at every bar.
kline_bar LoadStoredBar(const char* record)
{
    kline_bar bar;
    bar.date = LoadAt<int32_t>(record + offsetof(day_file_record, date));
    bar.open = LoadAt<float>(record + offsetof(day_file_record, open));
    bar.high = LoadAt<float>(record + offsetof(day_file_record, high));
    bar.low = LoadAt<float>(record + offsetof(day_file_record, low));
    bar.close = LoadAt<float>(record + offsetof(day_file_record, close));
    bar.amount = LoadAt<float>(record + offsetof(day_file_record, amount));
    bar.volume = LoadAt<uint32_t>(record + offsetof(day_file_record, volume));
    bar.risingCount = LoadAt<uint16_t>(record + offsetof(day_file_record, risingCount));
    bar.fallingCount = LoadAt<uint16_t>(record + offsetof(day_file_record, fallingCount));
    return bar;
}

} // namespace

void ConvertBarsForCalc(const stock_code_record* record, KLINE_PERIOD period, std::span<const kline_bar> bars,
                        std::span<calc_bar> into)
{
    BarWriter writer(record, period);
    for (size_t i = 0; i < std::min(bars.size(), into.size()); ++i)
        writer.Write(bars[i], into[i]);
}

size_t ConvertDayRecordsForCalc(const stock_code_record* record, std::span<const char> records,
                                const std::optional<kline_bar>& newest, std::span<calc_bar> into)
{
    const DayFileScale scale(record);
    BarWriter writer(record, KLINE_PERIOD::Day);
    const size_t count = std::min(records.size() / sizeof(day_file_record), into.size());
    for (size_t i = 0; i < count; ++i) {
        kline_bar bar = LoadStoredBar(records.data() + i * sizeof(day_file_record));
        scale.ToBarInPlace(bar);
        writer.Write(bar, into[i]);
    }
    if (!newest || count == into.size())
        return count;
    writer.Write(*newest, into[count]);
    return count + 1;
}

std::vector<calc_bar> ConvertBarsForCalc(const stock_code_record* record, KLINE_PERIOD period,
                                         std::span<const kline_bar> bars)
{
    std::vector<calc_bar> converted(bars.size());
    ConvertBarsForCalc(record, period, bars, converted);
    return converted;
}

std::vector<calc_tick> ConvertTicksForCalc(std::span<const tick_trade> ticks, int date)
{
    std::vector<calc_tick> converted(ticks.size());
    std::ranges::transform(ticks, converted.begin(), [date](const tick_trade& tick) {
        calc_tick out{.time = {},
                      .price = float(tick.price * 0.001),
                      .volume = uint32_t(tick.volume),
                      .flags = uint16_t(tick.kind)};
        SetTime(out.time, date, tick.minute);
        return out;
    });
    return converted;
}

calc_quote ConvertQuoteForCalc(const stock_code_record* record, const quote_snapshot& quote)
{
    calc_quote converted{
        .activity = quote.activity,
        .prevClose = quote.prevClose,
        .open = quote.open,
        .high = quote.high,
        .low = quote.low,
        .last = quote.last,
        .volume = quote.volume,
        .currentVolume = quote.currentVolume,
        .amount = quote.amount,
        .innerVolume = quote.innerVolume,
        .outerVolume = quote.outerVolume,
        .tickChange = quote.tickChange,
        .direction = uint8_t(quote.TradeDirection()),
    };
    if (IsIndexRecord(record))
        converted.index = IndexFiguresOf(quote);
    else
        converted.book = BookOf(quote);
    return converted;
}

calc_finance ConvertFinanceForCalc(const stock_code_record* record)
{
    const finance_figures& figures = record->base.finance;
    calc_finance finance{
        .volumeUnit = Saturate<int16_t>(record->volumeUnit),
        .averageMinuteVolume = record->averageMinuteVolume,
        .statistics = {record->statistics[0], record->statistics[1], 0, record->statistics[3], record->statistics[4]},
        .longShortSide = record->longShortSide,
        .balancePrice = record->balancePrice,
        .stopPrice = record->stopPrice,
        .targetPrice = record->targetPrice,
        .tradableShares = record->tradableShares * kCalcUnitsPerFigure,
        .listingDate = record->base.listingDate,
        .region = record->base.region,
        .industry = record->base.industry,
        .adjustedNetAssetsPerShare = figures.tzmgjz,
        .returnOnEquity = Ratio(figures.jly, figures.jzc) * 100,
        .equityRatio = Ratio(figures.jzc, figures.zzc),
    };
    finance.name = record->Name();
    const auto inOrder = std::bit_cast<std::array<float, calc_finance::kFigureCount + 1>>(figures);
    for (int figure = 0; figure < calc_finance::kFigureCount; ++figure)
        finance.figures[figure] = inOrder[figure] * kCalcUnitsPerFigure;
    FillPerShareValues(finance, record);
    return finance;
}
