// The local bar files: where they lie and what they hold. Each is 32-byte records in time order, with no header.
#pragma once

#include "terminal/core/securities/records.h"

#include <bit>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

// Of Shenzhen and Shanghai. The day files of the additional markets hold kline_bars.
struct day_file_record {
    int32_t date;
    uint32_t open; // the prices in the units of DayFileScale
    uint32_t high;
    uint32_t low;
    uint32_t close;
    float amount;
    uint32_t volume;
    uint16_t risingCount;
    uint16_t fallingCount;

    bool operator==(const day_file_record&) const = default;
};
static_assert(sizeof(day_file_record) == 32);
// A day file is read as bars, which are converted where they lie.
static_assert(offsetof(day_file_record, open) == offsetof(kline_bar, open) &&
              offsetof(day_file_record, amount) == offsetof(kline_bar, amount) &&
              offsetof(day_file_record, risingCount) == offsetof(kline_bar, risingCount));

// Dated by a MinuteStamp, which has no year.
using min5_file_record = kline_bar;

// Supplementary day data. Only formulas know what the values mean.
struct exday_record {
    int32_t date;
    uint32_t values[7];
};
static_assert(sizeof(exday_record) == 32);

constexpr int kAllBars = std::numeric_limits<int>::max();

enum class BarFile { Day, Min5, Exday };

// Empty when the code, which came from a server, is no safe file name.
QString BarFilePath(const SecurityId& security, BarFile file);
// "sh600000.day" or "47#IF2406.day"; empty likewise.
QString DayFileName(const SecurityId& security);

// Converts between the bars of a Shenzhen or Shanghai security and the records of its day file.
class DayFileScale {
public:
    explicit DayFileScale(const stock_code_record* record);

    // Inline, for the loops over every bar of a file.
    kline_bar ToBar(const day_file_record& stored) const
    {
        kline_bar bar = std::bit_cast<kline_bar>(stored);
        ToBarInPlace(bar);
        return bar;
    }
    // `bar` holds a day_file_record, and then its bar. Field by field: a whole record read aside and then written
    // back costs a stall at every bar.
    void ToBarInPlace(kline_bar& bar) const
    {
        const double unit = UnitAt(bar.date);
        bar.open = float(std::bit_cast<uint32_t>(bar.open) * unit);
        bar.high = float(std::bit_cast<uint32_t>(bar.high) * unit);
        bar.low = float(std::bit_cast<uint32_t>(bar.low) * unit);
        bar.close = float(std::bit_cast<uint32_t>(bar.close) * unit);
        bar.risingCount &= m_breadthMask;
        bar.fallingCount &= m_breadthMask;
    }
    day_file_record ToRecord(const kline_bar& bar) const;

private:
    double UnitAt(int date) const { return date < m_firstFineDate ? m_oldUnit : m_unit; }

    double m_unit;
    double m_oldUnit;       // of the records before m_firstFineDate
    int m_firstFineDate;    // the lowest int for all but funds
    uint16_t m_breadthMask; // keeps the rising and falling counts of an index
};

// The newest records of a file, oldest first; none when it is missing. A partial record at its end is ignored.
std::vector<kline_bar> ReadDayFile(const stock_code_record* record, int maximum = kAllBars);
std::vector<min5_file_record> ReadMin5File(const SecurityId& security, int maximum = kAllBars);
std::vector<exday_record> ReadExdayFile(const SecurityId& security);
// Reads every whole record of a Shenzhen or Shanghai day file, as stored, to the place that `placeFor(count)` gives
// for `count` of them, without a copy. The number read: 0 when the file is missing or cannot be read, or when the
// place is null.
size_t ReadDayFileRecords(const SecurityId& security, const std::function<char*(size_t count)>& placeFor);
int CountBarFileRecords(const SecurityId& security, BarFile file);

struct DateRange {
    int first = 0;
    int last = 0;
};
// Both 0 without a day file.
DateRange GetDayFileRange(const SecurityId& security);

// The yyyymmdd of each minute bar. The newest is not later than `today`, and a year begins where the month-day falls.
std::vector<int> InferMinuteBarDates(std::span<const kline_bar> bars, int today);
