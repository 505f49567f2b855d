#include "practice/market/figures.h"

#include "platform/clock.h"

namespace practice {

namespace {

constexpr double kFaceValue = 100;
constexpr double kYearsToMaturity = 5;

double CouponOf(const Security& bond)
{
    return bond.kind == Kind::ConvertibleBond ? 0.8 : Dice(bond.seed, Dice::Accounts).Between(2.4, 4.4);
}

} // namespace

Breadth BreadthAt(double indexChange, int securities)
{
    const double moving = securities * 0.86;
    const double risingPart = 1 / (1 + std::exp(-110 * indexChange));
    return {int(moving * risingPart), int(moving * (1 - risingPart))};
}

double LeadingIndex(double previousClose, double price, double average)
{
    return price + 0.25 * (price - previousClose) + 0.4 * (average - price);
}

double LongShort(double price, double earlierPrice)
{
    return (price / earlierPrice - 1) * 1000;
}

double UnitValue(const TradingDay& day, double price)
{
    return price * (1 + Dice(day.Listed().seed, Dice::Accounts, day.Day()).Between(-0.002, 0.002));
}

double AccruedInterest(const Security& bond, int date)
{
    return CouponOf(bond) * ((DateOf(date).dayOfYear() + bond.seed % 365) % 365) / 365;
}

double YieldOf(const Security& bond, double price)
{
    return std::max(0.0, (CouponOf(bond) + (kFaceValue - price) / kYearsToMaturity) * 100 / price);
}

int OddShares(const Security& security, const Bar& day)
{
    // Seven bits carry them.
    constexpr int kMostOddShares = 100;
    const bool inLotsOfShares = !security.IsIndex() && !security.IsBond() && security.kind != Kind::Repo &&
                                security.kind != Kind::Warrant && security.kind != Kind::Future && security.lotSize > 1;
    if (!inLotsOfShares || day.volume == 0)
        return 0;
    return Dice(security.seed, Dice::Side, day.volume).Below(std::min(security.lotSize, kMostOddShares));
}

int OpenInterest(const Security& future, const Bar& sinceOpen)
{
    return int(1.5 * future.usualVolume + 0.6 * sinceOpen.buyVolume - 0.26 * double(sinceOpen.volume));
}

double UsualMinuteVolume(const Security& security, int day)
{
    const double leastPossible = 2 * kStepsPerMinute;
    return std::max(History::TypicalVolume(security, day) / security.hours.Minutes(), leastPossible);
}

double VolumeRatio(const TradingDay& day)
{
    const int minutes = (day.Steps() + kStepsPerMinute - 1) / kStepsPerMinute;
    return minutes > 0 ? double(day.Total().volume) / minutes / std::floor(UsualMinuteVolume(day.Listed(), day.Day()))
                       : 0;
}

BookTotals TotalsOf(const Book& book)
{
    BookTotals totals;
    for (int level = 0; level < 5; ++level) {
        totals.bids += book.bids[level].volume;
        totals.asks += book.asks[level].volume;
    }
    return totals;
}

Stance StanceOf(const TradingDay& day)
{
    const double balance = day.Average();
    const double direction = day.Price() >= balance ? 1 : -1;
    return {direction > 0, balance, balance * (1 + 0.03 * direction), balance * (1 - 0.015 * direction)};
}

} // namespace practice
