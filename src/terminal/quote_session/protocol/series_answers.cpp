#include "terminal/quote_session/protocol/series_answers.h"

#include "platform/numbers.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/security_traits.h"

namespace {

// The index volumes of minutes and ticks travel in other units than they are kept in.
constexpr int kIndexVolumeFactor = 100;

// A value that travels as the difference from the one before.
class RunningSum {
public:
    int64_t Next(ByteReader& body) { return m_sum += DecodeVarNumber(body); }

private:
    int64_t m_sum = 0;
};

uint32_t DecodeCount(ByteReader& body)
{
    return Saturate<uint32_t>(DecodeVarNumber(body));
}

int32_t Thousandths(int64_t price, const SeriesForm& form)
{
    return int32_t(uint64_t(price) * (form.priceDigits < 3 ? 10 : 1));
}

int16_t MinuteOfPoint(int point)
{
    constexpr int kMorningOpen = 9 * 60 + 30;
    constexpr int kAfternoonOpen = 13 * 60;
    constexpr int kMorningPoints = kMinutePointsPerDay / 2;
    return int16_t(point < kMorningPoints ? kMorningOpen + point : kAfternoonOpen + point - kMorningPoints);
}

} // namespace

SeriesForm GetSeriesForm(const stock_code_record& stock)
{
    return {stock.priceDigits, IsIndexRecord(&stock), IsSmallFundCode(&stock), IsFundLikeCode(&stock)};
}

std::optional<minute_day> DecodeMinuteSeries(ByteReader& body, int count, const SeriesForm& form)
{
    constexpr int kFiner = 100; // the average and the estimated value have two more decimals
    const PriceScale scale(form.priceDigits);
    const PriceScale fineScale(std::max(form.priceDigits, 2) + 2);
    RunningSum prices, averages, estimates;
    int64_t firstPrice = 0;

    minute_day day{.count = std::clamp(count, 0, kMinutePointsPerDay)};
    for (int i = 0; i < kMinutePointsPerDay; ++i) {
        minute_point& point = day.points[i];
        point.minute = MinuteOfPoint(i);
        if (i >= day.count)
            continue;
        const int64_t price = prices.Next(body);
        if (i == 0)
            firstPrice = price;
        point.price = scale(price);
        point.average = fineScale(firstPrice * kFiner + averages.Next(body));
        point.volume = Saturate<uint32_t>(uint64_t(DecodeCount(body)) * (form.isIndex ? kIndexVolumeFactor : 1));
        if (form.smallFund)
            point.iopv = fineScale(estimates.Next(body));
    }
    return IfWhole(body, day);
}

std::optional<std::vector<tick_trade>> DecodeTicks(ByteReader& body, int count, int room, const SeriesForm& form,
                                                   bool withTradeCount)
{
    RunningSum prices;
    return DecodeList(body, count, room, [&](ByteReader& record) {
        tick_trade tick{};
        tick.minute = record.I16();
        tick.price = Thousandths(prices.Next(record), form);
        const int64_t volume = DecodeVarNumber(record);
        tick.volume = int32_t(form.isIndex ? std::max<int64_t>(volume, 0) / kIndexVolumeFactor : volume);
        tick.count = withTradeCount ? int32_t(DecodeVarNumber(record)) : 0;
        tick.kind = record.I16();
        return tick;
    });
}

std::optional<std::vector<book_record>> DecodeBookRecords(ByteReader& body, int count, int room, const SeriesForm& form)
{
    return DecodeList(body, count, room, [scale = PriceScale(form.priceDigits)](ByteReader& record) {
        book_record book{};
        book.minute = record.I16();
        book.price = scale(DecodeVarNumber(record));
        book.volume = DecodeCount(record);
        for (int level = 0; level < kBookLevels; ++level) {
            book.bidPrice[level] = scale(DecodeVarNumber(record));
            book.bidVolume[level] = DecodeCount(record);
            book.askPrice[level] = scale(DecodeVarNumber(record));
            book.askVolume[level] = DecodeCount(record);
        }
        book.flags = record.U16();
        return book;
    });
}

std::optional<std::vector<price_table_entry>> DecodePriceTable(ByteReader& body, int count, int room,
                                                               const SeriesForm& form)
{
    RunningSum prices;
    return DecodeList(body, count, room, [&](ByteReader& record) {
        return price_table_entry{Thousandths(prices.Next(record), form),
                                 {DecodeCount(record), DecodeCount(record), DecodeCount(record)}};
    });
}

std::optional<std::vector<minute_point>> DecodeValuePairs(ByteReader body, int room)
{
    const int count = body.I16();
    return DecodeList(body, count, room, [](ByteReader& pair) {
        return minute_point{.bidSum = DecodeCount(pair), .askSum = DecodeCount(pair)};
    });
}

std::optional<std::vector<float>> DecodeRatioSeries(ByteReader body, int room, const SeriesForm& form)
{
    const int count = body.I16();
    RunningSum sum;
    return DecodeList(body, count, room, [&](ByteReader& value) {
        return form.isIndex ? float(double(sum.Next(value)) * 0.0001) : float(DecodeVarNumber(value));
    });
}

std::optional<market_statistics> DecodeMarketStatistics(ByteReader body, const SeriesForm& form)
{
    const auto next = [&body, scale = PriceScale(form.priceDigits)] { return scale(DecodeVarNumber(body)); };
    const market_statistics statistics{{next(), next(), next(), next(), next()}, body.I8(), next(), next(), next()};
    return IfWhole(body, statistics);
}

// In thousandths whatever the security's decimals: the open from the close before, the others from the open.
std::optional<std::vector<kline_bar>> DecodeBars(ByteReader body, const SeriesForm& form)
{
    const PriceScale scale(3);
    const int count = body.I16();
    int64_t close = 0;
    return DecodeList(body, count, kUnlimitedRoom, [&](ByteReader& record) {
        kline_bar bar{record.I32()};
        const int64_t open = close + DecodeVarNumber(record);
        close = open + DecodeVarNumber(record);
        bar.open = scale(open);
        bar.close = scale(close);
        bar.high = scale(open + DecodeVarNumber(record));
        bar.low = scale(open + DecodeVarNumber(record));
        bar.volume = DecodeCount(record);
        bar.amount = record.F32();
        if (form.isIndex || form.fundLike) {
            bar.risingCount = record.U16();
            bar.fallingCount = record.U16();
        }
        return bar;
    });
}

std::optional<tick_by_tick_page> DecodeTickByTick(ByteReader body, int room)
{
    const int count = body.I16();
    const int32_t position = body.I32();
    RunningSum prices;
    auto records = DecodeList(body, count, room, [&](ByteReader& record) {
        return tick_by_tick_record{record.U16(), uint32_t(prices.Next(record)), int32_t(DecodeVarNumber(record)),
                                   int16_t(DecodeVarNumber(record))};
    });
    return IfWhole(body, tick_by_tick_page{position, OrEmpty(std::move(records))});
}
