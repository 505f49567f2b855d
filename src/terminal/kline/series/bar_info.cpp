#include "terminal/kline/series/bar_info.h"

#include "platform/format.h"
#include "platform/numbers.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/number_format.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/kline/series/periods.h"

#include <bit>

namespace {

constexpr int kPriceWidth = 9, kChangeWidth = 6;

// 0 when there is none.
float PreviousClose(const BarSeries& series, int index)
{
    const kline_bar& bar = series.Bars()[index];
    if (index > 0) {
        const float close = series.Bars()[index - 1].close;
        return close > kMinPrice ? close : bar.open;
    }
    return !IsMinutePeriod(series.Period()) && bar.date == g_today ? series.Record()->prevClose : 0;
}

QString VolumeText(const stock_code_record& record, KLINE_PERIOD period, uint32_t volume)
{
    const double lots = record.volumeUnit > 0 ? volume / double(record.volumeUnit) : volume;
    if (g_stockTable->IsDsRecord(&record))
        return FormatVolume(Saturate<int64_t>(lots));
    if (IsIndexRecord(&record))
        return IsMinutePeriod(period) ? QString() : Format("%.1f万手", volume * 0.0001);
    return IsVolumeInLots(record.market, record.Code()) ? Format("%.1f", lots) : Format("%u", volume);
}

void FillTurnover(bar_info_texts& texts, const BarSeries& series, int index)
{
    const stock_code_record* record = series.Record();
    if (g_stockTable->IsDsRecord(record) || IsIndexRecord(record))
        return;
    const double floating = g_stockInfo.GetCapitalAtDate(record, series.Dates()[index]).tradable;
    if (!(floating * 10 > 1))
        return;
    double volume = series.Bars()[index].volume;
    if (IsWarrant(GetSecurityKind(record))) {
        const bool inHundreds = !IsMinutePeriod(series.Period()) && series.Period() != KLINE_PERIOD::Day;
        volume *= record->volumeUnit * (inHundreds ? 100 : 1);
    }
    texts.turnover = Format("%6.2f%%", volume / (floating * 100));
    texts.floatShares = FormatWanAmount(Saturate<int>(floating));
}

} // namespace

QString FormatCursorValue(double value)
{
    return value < 1e4   ? Format("%9.3f", value)
           : value < 1e8 ? Format("%9.3f万", value / 1e4)
                         : Format("%9.3f亿", value / 1e8);
}

bar_info_texts FillBarInfo(const BarSeries& series, int index)
{
    const stock_code_record* record = series.Record();
    if (!record || index < 0 || index >= series.Count())
        return {};
    const kline_bar& bar = series.Bars()[index];

    bar_info_texts texts;
    texts.name = record->Name();
    texts.date = IsMinutePeriod(series.Period()) ? MinuteTime(bar).Text("%d/%d/%02d:%02d")
                                                 : FormatSlashedDateWithWeekday(bar.date);
    texts.open = FormatPrice(record, bar.open, kPriceWidth);
    texts.high = FormatPrice(record, bar.high, kPriceWidth);
    texts.low = FormatPrice(record, bar.low, kPriceWidth);
    texts.close = FormatPrice(record, bar.close, kPriceWidth);
    texts.volume = VolumeText(*record, series.Period(), bar.volume);
    if (record->category == MarketCategory::Futures)
        texts.openInterest = FormatVolume(std::bit_cast<int32_t>(bar.amount));
    else
        texts.amount = FormatAmount(bar.amount / (record->amountFactor > 0 ? record->amountFactor : 1));
    FillTurnover(texts, series, index);

    const double prevClose = PreviousClose(series, index);
    texts.prevClose = Format("%9.3f", prevClose);
    if (prevClose > kMinPrice) {
        texts.change = FormatPrice(record, bar.close - prevClose, kChangeWidth);
        texts.changePercent = Format("%6.2f%%", (bar.close - prevClose) * 100 / prevClose);
        texts.amplitude = Format("%6.2f%%", (bar.high - bar.low) * 100 / prevClose);
    }
    // The previous close keeps its width, as the name, the date and the open interest keep theirs.
    for (QString* text : {&texts.open, &texts.high, &texts.low, &texts.close, &texts.volume, &texts.amount,
                          &texts.change, &texts.changePercent, &texts.amplitude, &texts.turnover, &texts.floatShares})
        *text = text->trimmed();
    return texts;
}
