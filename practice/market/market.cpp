#include "practice/market/market.h"

#include "platform/clock.h"
#include "practice/market/listings.h"

#include <algorithm>

namespace practice {

namespace {

constexpr int kYearsOfHistory = 5;

bool Sums(Turnover turnover, const Security& share)
{
    switch (turnover) {
    case Turnover::AllShares: return share.kind == Kind::AShare || share.kind == Kind::BShare;
    case Turnover::AShares: return share.kind == Kind::AShare;
    case Turnover::BShares: return share.kind == Kind::BShare;
    case Turnover::Own: return false;
    }
    return false;
}

Bar WholeDay(const Security& security, int day, const DayOutline& outline)
{
    return PricePath(security, day, outline).Between(0, security.hours.Steps());
}

MarketOptions Bounded(MarketOptions options)
{
    options.securities =
        std::clamp(options.securities, MarketOptions::kFewestSecurities, MarketOptions::kMostSecurities);
    return options;
}

} // namespace

Market::Market(const MarketOptions& options)
    : m_options(Bounded(options)), m_openingDay(Now().day), m_history(options.seed),
      m_securities(ListSecurities(m_options.securities, options.seed, Now().date)), m_today(m_securities.size()),
      m_wholeDays(m_securities.size(), {-1, Bar{}})
{
    m_idOfCode.reserve(qsizetype(m_securities.size()));
    for (const Security& security : m_securities)
        m_idOfCode.insert({security.market, security.code}, security.id);
}

std::span<const Security> Market::Securities(int market) const
{
    return std::ranges::equal_range(m_securities, market, {}, &Security::market);
}

const Security* Market::Find(int market, const QString& code) const
{
    const int id = m_idOfCode.value({market, code}, -1);
    return id < 0 ? nullptr : &m_securities[id];
}

const Security& Market::Get(int market, const QString& code) const
{
    const Security* security = Find(market, code);
    if (!security)
        qFatal("The practice market %d does not list %s", market, qPrintable(code));
    return *security;
}

Moment Market::Now() const
{
    const QDateTime now = Clock::Now().addSecs(m_clockOffset);
    const int date = DateNumber(now.date());
    return {date, DayNumber(date), now.time().msecsSinceStartOfDay() / 1000};
}

void Market::SetTime(QTime time)
{
    m_clockOffset = time.msecsSinceStartOfDay() / 1000 - Clock::SecondOfDay();
}

Quote Market::QuoteOf(const Security& security) const
{
    const TradingDay& today = Today(security, Now());
    const double previousClose = today.PreviousClose();
    const Trade lastTrade = today.LastTrade();
    return {previousClose, security.UpperLimit(previousClose), security.LowerLimit(previousClose), today.Total(),
            lastTrade,     today.BookAfter(lastTrade)};
}

void Market::SetPrice(const Security& security, double price, int64_t extraVolume)
{
    Advanced(security, Now()).HoldPrice(price, extraVolume);
}

void Market::ReleasePrice(const Security& security)
{
    Advanced(security, Now()).ReleasePrice();
}

std::optional<TradingDay> Market::Day(const Security& security, int day, const Moment& now) const
{
    if (day < FirstDay(security, now) || day > LastDay(security, now))
        return std::nullopt;
    if (day == now.day)
        return Today(security, now);
    TradingDay past(security, day, m_history.Outline(security, day));
    past.AdvanceTo(security.hours.Steps());
    return past;
}

int Market::FirstDay(const Security& security, const Moment& now) const
{
    return DayNumber(std::max(security.listingDate, (now.date / 10000 - kYearsOfHistory) * 10000 + 101));
}

int Market::LastDay(const Security& security, const Moment& now) const
{
    if (security.suspended)
        return std::min(m_openingDay, now.day) - 1;
    return now.second >= security.hours.open * 60 ? now.day : now.day - 1;
}

double Market::PreviousClose(const Security& security, const Moment& now) const
{
    return m_history.Outline(security, security.suspended ? std::min(m_openingDay, now.day) : now.day).previousClose;
}

std::vector<Payout> Market::Payouts(const Security& security, const Moment& now) const
{
    return m_history.Payouts(security, FirstDay(security, now), now.day);
}

TradingDay& Market::Advanced(const Security& security, const Moment& now) const
{
    std::unique_ptr<TradingDay>& today = m_today[security.id];
    if (!today || today->Day() != now.day)
        today = std::make_unique<TradingDay>(security, now.day, OutlineOfToday(security, now));
    today->AdvanceTo(security.suspended ? 0 : security.hours.StepsAt(now.second));
    return *today;
}

// A main index trades today what its shares trade by the close, in volume and in amount, so that its figures add up
// as an exchange's do; during the day its own path spreads them as theirs do. Its past days keep their own figures.
DayOutline Market::OutlineOfToday(const Security& security, const Moment& now) const
{
    DayOutline outline = m_history.Outline(security, security.suspended ? std::min(m_openingDay, now.day) : now.day);
    if (security.turnover == Turnover::Own)
        return outline;
    const Bar shares = TurnoverOf(security, now.day);
    outline.volume = shares.volume;
    const double own = WholeDay(security, now.day, outline).amount;
    outline.amountScale = own > 0 ? shares.amount / own : 1;
    return outline;
}

Bar Market::TurnoverOf(const Security& index, int day) const
{
    Bar turnover;
    for (const Security& share : Securities(index.market)) {
        if (!Sums(index.turnover, share) || share.suspended || share.listingDate > DateOfDay(day))
            continue;
        auto& [known, whole] = m_wholeDays[share.id];
        if (std::exchange(known, day) != day)
            whole = WholeDay(share, day, m_history.Outline(share, day));
        turnover.amount += whole.amount;
        turnover.volume += whole.volume;
    }
    return turnover;
}

} // namespace practice
