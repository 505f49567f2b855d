#include "terminal/core/formula/calc_conversion.h"

#include "platform/numbers.h"
#include "terminal/core/bars/aggregation.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"

namespace {

constexpr int kFirstYearWithBreadth = 1997; // of an index's rising and falling counts
constexpr uint64_t kMaxCalcVolume = 4'200'000'000;

calc_time TimeOf(int date, int minute = 0)
{
    const tag_NTime day = tag_NTime::FromDate(date);
    return {day.year, day.month, day.day, uint8_t(minute / 60), uint8_t(minute % 60)};
}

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

} // namespace

std::vector<calc_bar> ConvertBarsForCalc(const stock_code_record* record, KLINE_PERIOD period,
                                         std::span<const kline_bar> bars)
{
    const bool byMinute = IsMinutePeriod(period);
    const bool inHundreds = !byMinute && period != KLINE_PERIOD::Day && IsWarrant(GetSecurityKind(record));
    const bool isIndex = IsIndexRecord(record);

    std::vector<calc_bar> converted(bars.size());
    std::ranges::transform(bars, converted.begin(), [&](const kline_bar& bar) {
        calc_bar out{byMinute ? TimeOf(bar.MonthDay(), bar.Minute()) : TimeOf(bar.date),
                     bar.open,
                     bar.high,
                     bar.low,
                     bar.close,
                     bar.amount,
                     bar.volume};
        if (inHundreds)
            out.volume = uint32_t(std::min(uint64_t(bar.volume) * kWarrantVolumeUnit, kMaxCalcVolume));
        if (isIndex && out.time.year >= kFirstYearWithBreadth) {
            out.rising = bar.risingCount;
            out.falling = bar.fallingCount;
        }
        return out;
    });
    return converted;
}

std::vector<calc_tick> ConvertTicksForCalc(std::span<const tick_trade> ticks, int date)
{
    std::vector<calc_tick> converted(ticks.size());
    std::ranges::transform(ticks, converted.begin(), [date](const tick_trade& tick) {
        return calc_tick{.time = TimeOf(date, tick.minute),
                         .price = float(tick.price * 0.001),
                         .volume = uint32_t(tick.volume),
                         .flags = uint16_t(tick.kind)};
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
