#include "practice/market/history.h"

#include "practice/market/dice.h"

#include <algorithm>
#include <span>

namespace practice {

namespace {

constexpr int kDaysPerLeg = 16;
constexpr int kLegsPerYear = 16;
// Around this date every security stands at its usual price.
constexpr int kUsualDate = 20240612;

constexpr double kMarketVolatility = 0.009;
constexpr double kIndustryVolatility = 0.007;
constexpr double kChanceOfNews = 0.035;
// For securities without a limit.
constexpr double kWidestMove = 0.25;

// The heights of waves of 1, 2, 4... units. Growing by the root of the length makes a random walk; the longest
// grow less, so that prices stay in bounds.
constexpr double kDayWaves[] = {0.6, 0.9, 1.4, 2, 2.8, 4, 5.6, 7.5, 9, 9};
constexpr double kLegWaves[] = {2.6, 3.8, 5.4, 7.2, 8.5, 9};
constexpr double kActivityWaves[] = {0.12, 0.15, 0.2, 0.2};

double Waves(uint64_t seed, Dice::Subject subject, int position, std::span<const double> heights)
{
    double sum = 0;
    int octave = 0;
    for (const double height : heights) {
        const int length = 1 << octave;
        const int shifted = position + int(seed >> 20 & 0xFFF) + octave * 37; // so that no two waves turn together
        const int64_t knot = int64_t(shifted / length) * 16 + octave++;
        const double part = double(shifted % length) / length;
        sum += height * (Dice(seed, subject, knot).Bell() * (1 - part) + Dice(seed, subject, knot + 16).Bell() * part);
    }
    return sum;
}

// Each security has its anchors on days of its own.
int Phase(const Security& security)
{
    return int(security.seed >> 8 & 0xFF);
}

int AnchorDay(const Security& security, int anchor)
{
    return anchor * kDaysPerLeg - Phase(security);
}

int AnchorBefore(const Security& security, int day)
{
    return (day + Phase(security) - 1) / kDaysPerLeg;
}

struct PayoutTerms {
    double yield = 0;
    int bonusPerTen = 0;

    double PriceRatio() const { return (1 - yield) * 10 / (10 + bonusPerTen); }
};

// The payout falls on the day after the year's last anchor.
PayoutTerms TermsOfYear(const Security& security, int year)
{
    if (!security.paysOut)
        return {};
    constexpr int kBonuses[] = {0, 0, 0, 0, 2, 3, 5};
    Dice dice(security.seed, Dice::Payout, year);
    const double yield = dice.Between(0.008, 0.03);
    return {yield, dice.OneOf(kBonuses)};
}

double PayoutRatioAfter(const Security& security, int anchor)
{
    return anchor % kLegsPerYear == 0 ? TermsOfYear(security, anchor / kLegsPerYear).PriceRatio() : 1;
}

// Over each year the price gains what the payout at its end takes away.
double GainSincePayout(const Security& security, int anchor)
{
    const int year = (anchor + kLegsPerYear - 1) / kLegsPerYear;
    const int legs = anchor - (year - 1) * kLegsPerYear;
    return -std::log(TermsOfYear(security, year).PriceRatio()) * legs / kLegsPerYear;
}

double Surprise(const Security& security, int day)
{
    Dice dice(security.seed, Dice::Move, day);
    const double move = dice.Bell() * security.volatility;
    return dice.Unit() < kChanceOfNews ? move * 3.5 + security.volatility : move * 0.9;
}

double WithinLimits(const Security& security, double previousClose, double price)
{
    const double move = security.limit > 0 ? security.limit : kWidestMove;
    return security.RoundToTick(std::clamp(price, previousClose * (1 - move), previousClose * (1 + move)));
}

} // namespace

History::History(uint64_t seed) : m_seed(seed), m_usualDay(DayNumber(kUsualDate)) {}

DayOutline History::Outline(const Security& security, int day) const
{
    const int anchor = AnchorBefore(security, day);
    const int firstDay = AnchorDay(security, anchor);
    const int lastDay = firstDay + kDaysPerLeg;
    const double goal = AnchorPrice(security, anchor + 1);
    const double lastTrend = Trend(security.industry, lastDay);
    const double dailyReach = 0.7 * (security.limit > 0 ? security.limit : kWidestMove);

    DayOutline outline;
    outline.close = security.RoundToTick(AnchorPrice(security, anchor) * PayoutRatioAfter(security, anchor));
    double trend = Trend(security.industry, firstDay);
    for (int walked = firstDay + 1; walked <= day; ++walked) {
        const int daysLeft = lastDay - walked;
        const double previous = outline.previousClose = outline.close;
        const double pull = (std::log(goal / previous) - security.beta * (lastTrend - trend)) / (daysLeft + 1);
        const double previousTrend = std::exchange(trend, Trend(security.industry, walked));
        const double wanted =
            previous * std::exp(pull + security.beta * (trend - previousTrend) + Surprise(security, walked));
        // Never so far from the next anchor that the limits could not bring it there.
        const double reach = 1 + dailyReach * daysLeft;
        outline.close = WithinLimits(security, previous, std::clamp(wanted, goal / reach, goal * reach));
    }

    Dice dice(security.seed, Dice::Opening, day);
    const double usualMove = std::hypot(security.volatility, security.beta * kMarketVolatility);
    const double change = outline.close / outline.previousClose - 1;
    const double excitement = 0.65 + 0.35 * std::min(std::abs(change) / usualMove, 5.0);
    const double gap = 0.2 * change + 0.2 * usualMove * dice.Bell();
    outline.open = WithinLimits(security, outline.previousClose, outline.previousClose * (1 + gap));
    outline.swing = outline.previousClose * usualMove * excitement * dice.Between(0.7, 1.1);
    outline.volume = int64_t(TypicalVolume(security, day) * excitement * dice.Between(0.8, 1.3));
    return outline;
}

double History::TypicalVolume(const Security& security, int day)
{
    return security.usualVolume * std::exp(Waves(security.seed, Dice::Activity, day / 3, kActivityWaves));
}

std::vector<Payout> History::Payouts(const Security& security, int firstDay, int lastDay) const
{
    std::vector<Payout> payouts;
    for (int year = AnchorBefore(security, firstDay) / kLegsPerYear; security.paysOut; ++year) {
        const int anchor = year * kLegsPerYear;
        const int day = AnchorDay(security, anchor) + 1;
        if (day > lastDay)
            break;
        const PayoutTerms terms = TermsOfYear(security, year);
        if (day > firstDay)
            payouts.push_back(
                {day, std::round(AnchorPrice(security, anchor) * terms.yield * 1000) / 100, terms.bonusPerTen});
    }
    return payouts;
}

// The logarithm of the level of the whole market, and of an industry within it.
double History::Trend(int industry, int day) const
{
    day = std::max(day, 0);
    if (size_t(industry) >= m_trends.size())
        m_trends.resize(industry + 1);
    std::vector<float>& known = m_trends[industry];
    if (size_t(day) >= known.size())
        known.resize(day + 256);
    float& trend = known[day];
    if (trend == 0) {
        const double waves = Waves(Dice(m_seed, Dice::Trend, industry).Bits(), Dice::Trend, day, kDayWaves);
        trend = float(industry == 0 ? waves * kMarketVolatility : Trend(0, day) + waves * kIndustryVolatility);
    }
    return trend;
}

double History::Level(const Security& security, int anchor) const
{
    return security.volatility * Waves(security.seed, Dice::Level, anchor, kLegWaves) +
           security.beta * Trend(security.industry, AnchorDay(security, anchor)) + GainSincePayout(security, anchor);
}

double History::AnchorPrice(const Security& security, int anchor) const
{
    const double level = Level(security, anchor) - Level(security, AnchorBefore(security, m_usualDay));
    return security.RoundToTick(std::max(security.usualPrice * std::exp(level), 50 * security.tick));
}

} // namespace practice
