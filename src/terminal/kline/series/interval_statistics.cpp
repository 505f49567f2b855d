#include "terminal/kline/series/interval_statistics.h"

#include "platform/format.h"
#include "platform/numbers.h"
#include "terminal/core/common/number_format.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/kline/series/bar_info.h"
#include "terminal/kline/series/periods.h"

namespace {

constexpr int kPriceWidth = 9, kChangeWidth = 6;

QString TimeText(const kline_bar& bar, KLINE_PERIOD period)
{
    return IsMinutePeriod(period) ? MinuteTime(bar).Text("%u/%02u/%02u:%02u") : FormatSlashedDate(bar.date);
}

void FillTrading(interval_texts& texts, const stock_code_record& record, KLINE_PERIOD period, double volume,
                 double amount)
{
    texts.amount = FormatAmount(amount).trimmed();
    if (IsIndexRecord(&record)) {
        if (!IsMinutePeriod(period))
            texts.volume = Format("%u万手", Saturate<uint64_t>(volume * 0.0001));
        return;
    }
    const bool inLots = IsVolumeInLots(record.market, record.Code()) && record.volumeUnit > 0;
    texts.volume = Format("%.f", inLots ? volume / record.volumeUnit : volume);

    // Only a warrant's day bars can be turned into single warrants.
    const bool isWarrant = IsWarrant(GetSecurityKind(&record));
    const double shares = !isWarrant ? volume : period == KLINE_PERIOD::Day ? volume * record.volumeUnit : -1;
    if (const double divisor = GetPriceDecimals(&record) == 3 ? shares : volume; divisor > 0)
        texts.average = FormatPrice(&record, amount / divisor);
    if (record.tradableShares > 1 && shares >= 0)
        texts.turnover = Format("%6.2f%%", shares / (record.tradableShares * 100));
}

} // namespace

interval_texts ComputeInterval(const stock_code_record& record, KLINE_PERIOD period, std::span<const kline_bar> bars,
                               BarRange range)
{
    const kline_bar& first = bars[range.first];
    const kline_bar& last = bars[range.last];
    float high = first.high;
    float low = first.low;
    double volume = 0;
    double amount = 0;
    for (int i = range.first; i <= range.last; ++i) {
        high = std::max(high, bars[i].high);
        low = std::min(low, bars[i].low);
        volume += bars[i].volume;
        amount += bars[i].amount;
    }

    interval_texts texts{.start = TimeText(first, period),
                         .end = TimeText(last, period),
                         .open = FormatPrice(&record, first.open, kPriceWidth),
                         .high = FormatPrice(&record, high, kPriceWidth),
                         .low = FormatPrice(&record, low, kPriceWidth),
                         .close = FormatPrice(&record, last.close, kPriceWidth),
                         .count = Format("%d个", range.last - range.first + 1)};
    FillTrading(texts, record, period, volume, amount);

    const bool hasPrevious = range.first > 0 && bars[range.first - 1].close > kMinPrice;
    if (const double reference = hasPrevious ? bars[range.first - 1].close : first.open; reference > kMinPrice) {
        const double change = last.close - reference;
        texts.change = Format("%s(%s)", FormatPrice(&record, change, kChangeWidth).trimmed(),
                              Format("%6.2f%%", change * 100 / reference).trimmed());
    }
    if (low > kMinPrice)
        texts.amplitude = Format("%6.2f%%", (high - low) * 100 / low);
    return texts;
}

BarRange FindInterval(std::span<const kline_bar> bars, int startDate, int endDate)
{
    const auto start = std::ranges::lower_bound(bars, startDate, {}, &kline_bar::date);
    const int first = start == bars.end() ? 0 : int(start - bars.begin());
    const auto after = std::ranges::upper_bound(bars.subspan(first), endDate, {}, &kline_bar::date);
    const int last = std::max(int(after - bars.begin()) - 1, 0);
    return {endDate < startDate ? last : std::min(first, last), last};
}
