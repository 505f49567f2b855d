#include "terminal/warnings/engine/radar_rules.h"

#include "terminal/core/securities/prices.h"

namespace {

constexpr float kShareUnit = 10000;
constexpr float kLongBar = 0.04F;       // of the previous close, from the open
constexpr float kBigBookShare = 0.008F; // of the tradable shares, over five levels
constexpr float kTolerance = 0.00001F;

using Signal = std::optional<SignalType>;

float TradedShares(const RadarStep& step)
{
    return step.now.volume > step.before.volume ? float(step.now.currentVolume) * step.record.volumeUnit : 0;
}

bool ReachesShare(const stock_code_record& record, float shares, float share)
{
    return record.tradableShares >= kMinPrice && shares > 0 && shares >= share * record.tradableShares * kShareUnit;
}

float Rise(const quote_snapshot& quote)
{
    return quote.LastOrPrevClose() / quote.prevClose - 1;
}

float RiseFromOpen(const quote_snapshot& quote)
{
    return quote.open < kMinPrice ? 0 : (quote.last - quote.open) / quote.prevClose;
}

Signal LimitSignal(const RadarStep& step)
{
    const float upper = CalcPriceLimit(&step.record, step.now.prevClose, PriceLimit::Upper);
    const float lower = CalcPriceLimit(&step.record, step.now.prevClose, PriceLimit::Lower);
    if (upper < kMinPrice)
        return std::nullopt;
    // At a limit within the least price, in double: a float's own step is wider than that from 2,048 up.
    const auto side = [&](const quote_snapshot& quote) {
        const double last = quote.LastOrPrevClose();
        return (last > double(upper) - kMinPrice) - (last < double(lower) + kMinPrice);
    };
    // By the side before and now: at the lower limit, between the two, at the upper limit.
    constexpr Signal kChanges[3][3] = {{std::nullopt, kLowerLimitOpened, kLowerToUpperLimit},
                                       {kLowerLimit, std::nullopt, kUpperLimit},
                                       {kUpperToLowerLimit, kUpperLimitOpened, std::nullopt}};
    return kChanges[side(step.before) + 1][side(step.now) + 1];
}

float BookShares(const stock_code_record& record, const quote_snapshot& quote, bool bids)
{
    float lots = 0;
    for (int level = 0; level < kBookLevels; ++level)
        lots += float(bids ? quote.bidVolume[level] : quote.askVolume[level]);
    return lots * record.volumeUnit;
}

} // namespace

bool IsBigTrade(const RadarStep& step, const radar_options& options)
{
    return ReachesShare(step.record, TradedShares(step), options.bigVolumeShare);
}

Signal DetectRadarSignal(const RadarStep& step, const radar_options& options)
{
    const stock_code_record& record = step.record;
    const quote_snapshot& before = step.before;
    const quote_snapshot& now = step.now;
    if (now.prevClose < kMinPrice || now.last < kMinPrice || before.prevClose != now.prevClose)
        return std::nullopt;

    const auto begins = [&](auto holds) { return holds(now) && !holds(before); };
    const auto reaches = [&](float (*measure)(const quote_snapshot&), float sign, float threshold) {
        return begins([=](const quote_snapshot& quote) { return sign * measure(quote) >= threshold - kTolerance; });
    };
    const auto bigBook = [&](bool bids) {
        return begins(
            [&](auto& quote) { return ReachesShare(record, BookShares(record, quote, bids), kBigBookShare); });
    };
    const float usualVolume = float(record.averageMinuteVolume) * float(step.elapsedMinutes);
    const float jump = before.last < kMinPrice ? 0 : now.last / before.last - 1;
    const bool big = IsBigTrade(step, options);

    if (options.minuteVolumeOn && big && step.recentBigTrades > options.minuteVolumeTimes)
        return kRepeatedBigVolume;
    if (const Signal limit = options.priceLimitOn ? LimitSignal(step) : std::nullopt)
        return limit;
    if (options.riseOn && reaches(Rise, 1, options.rise))
        return kRiseBreak;
    if (options.fallOn && reaches(Rise, -1, options.fall))
        return kFallBreak;
    if (options.volumeRatioOn && usualVolume > 0 &&
        begins([&](auto& quote) { return float(quote.volume) >= usualVolume * float(options.volumeRatio); }))
        return kVolumeRatioBreak;
    if (options.bigAmountOn && TradedShares(step) > 0 && TradedShares(step) * now.last >= options.bigAmount)
        return kBigAmount;
    if (options.bigVolumeOn && big)
        return kBigVolume;
    if (options.tradeChangeOn && jump != 0 && std::abs(jump) >= options.tradeChange - kTolerance)
        return jump > 0 ? kSuddenRise : kSuddenFall;
    if (options.lowOpenLongRiseOn && now.open < now.prevClose && reaches(RiseFromOpen, 1, kLongBar))
        return kLowOpenLongRise;
    if (options.highOpenLongFallOn && now.open > now.prevClose && reaches(RiseFromOpen, -1, kLongBar))
        return kHighOpenLongFall;
    if (options.bigBidOn && bigBook(true))
        return kBigBid;
    if (options.bigAskOn && bigBook(false))
        return kBigAsk;
    if (options.newHighOn && before.high >= kMinPrice && now.high > before.high)
        return kNewHigh;
    if (options.newLowOn && now.low < before.low)
        return kNewLow;
    return std::nullopt;
}
