#include "practice/market/trading_day.h"

#include <algorithm>

namespace practice {

namespace {

// A level of the book keeps its volume for this many steps.
constexpr int kStepsPerBookChange = 6;

} // namespace

TradingDay::TradingDay(const Security& security, int day, const DayOutline& outline)
    : m_security(&security), m_day(day), m_previousClose(outline.previousClose),
      m_volumePerStep(std::max(2.0, double(outline.volume) / security.hours.Steps())), m_path(security, day, outline)
{}

void TradingDay::AdvanceTo(int steps)
{
    if (std::exchange(m_steps, steps) != steps)
        m_total = Between(0, steps);
}

void TradingDay::HoldPrice(double price, int64_t extraVolume)
{
    const int step = std::max(m_steps - 1, 0);
    for (; !m_holds.empty() && m_holds.back().step >= step; m_holds.pop_back())
        extraVolume += m_holds.back().extraVolume;
    m_holds.push_back({step, m_security->RoundToTick(price), extraVolume});
    m_total = Between(0, m_steps);
}

void TradingDay::ReleasePrice()
{
    std::erase_if(m_holds, [this](const Hold& hold) { return hold.step >= m_steps; });
    m_holds.push_back({m_steps, 0, 0});
}

double TradingDay::ChangeOver(int minutes) const
{
    const int step = std::max(m_steps - 1 - minutes * kStepsPerMinute, 0);
    return m_steps > 0 ? Price() / Between(step, step + 1).close - 1 : 0;
}

Bar TradingDay::Between(int begin, int end) const
{
    end = std::min(end, m_steps);
    if (m_holds.empty())
        return m_path.Between(begin, end);

    Bar total = m_path.Between(begin, std::min(end, m_holds.front().step));
    for (size_t i = 0; i < m_holds.size(); ++i) {
        const Hold& hold = m_holds[i];
        const int until = i + 1 < m_holds.size() ? m_holds[i + 1].step : end;
        Bar bar = m_path.Between(std::max(begin, hold.step), std::min(end, until));
        if (hold.price > 0 && bar.volume > 0) {
            bar.open = bar.high = bar.low = bar.close = hold.price;
            bar.volume += hold.step >= begin ? hold.extraVolume : 0;
            bar.amount = hold.price * double(bar.volume) * m_path.LotValue();
        }
        total.Append(bar);
    }
    return total;
}

std::vector<Trade> TradingDay::Trades(int begin, int end) const
{
    begin = std::max(begin, 0);
    end = std::min(end, m_steps);
    std::vector<Trade> trades;
    double previous = begin > 0 && begin < end ? Between(begin - 1, begin).close : m_previousClose;
    for (int step = begin; step < end; ++step) {
        const Bar bar = Between(step, step + 1);
        const double change = bar.close - std::exchange(previous, bar.close);
        trades.push_back({step, bar.close, change, bar.volume, bar.amount, SideOf(step, bar.close, change)});
    }
    return trades;
}

std::vector<Minute> TradingDay::Minutes() const
{
    std::vector<Minute> minutes;
    Bar sinceOpen;
    for (int step = 0; step < m_steps; step += kStepsPerMinute) {
        const Bar bar = Between(step, step + kStepsPerMinute);
        sinceOpen.Append(bar);
        minutes.push_back({m_security->hours.MinuteOf(step), bar, AverageOf(sinceOpen)});
    }
    return minutes;
}

Trade TradingDay::LastTrade() const
{
    return m_steps > 0 ? Trades(m_steps - 1, m_steps).front() : Trade{};
}

Book TradingDay::BookAfter(const Trade& trade) const
{
    Book book;
    if (trade.volume == 0 || m_security->IsIndex())
        return book;
    const double tick = m_security->tick;
    const int64_t highest =
        m_security->limit > 0 ? std::llround(m_security->UpperLimit(m_previousClose) / tick) : INT32_MAX;
    const int64_t lowest = std::max<int64_t>(std::llround(m_security->LowerLimit(m_previousClose) / tick), 1);
    const auto level = [&](int64_t ticks) -> BookLevel {
        if (ticks < lowest || ticks > highest)
            return {};
        const int64_t era = (int64_t(m_day) << 16) + (trade.step + ticks) / kStepsPerBookChange;
        const double luck = Dice(m_security->seed + uint64_t(ticks), Dice::Depth, era).Unit();
        // Orders gather at round prices, and pile up at the limits.
        const double crowd = ticks == lowest || ticks == highest ? 40 : ticks % 10 == 0 ? 3 : 1;
        return {double(ticks) * tick, 1 + int64_t(m_volumePerStep * crowd * (1 + 14 * luck * luck))};
    };

    const int64_t bestBid = std::llround(trade.price / tick) - (trade.side == Side::Buy ? 1 : 0);
    for (int i = 0; i < Book::kDepth; ++i) {
        book.bids[i] = level(bestBid - i);
        book.asks[i] = level(bestBid + 1 + i);
    }
    return book;
}

int TradingDay::DealsBy(int steps) const
{
    if (steps <= 0)
        return 0;
    const int most = std::clamp(int(m_volumePerStep / 12), 1, 6);
    return steps * most - Dice(m_security->seed, Dice::Depth, steps).Below(most);
}

double TradingDay::AverageOf(const Bar& sinceOpen) const
{
    if (sinceOpen.volume == 0)
        return 0;
    return std::clamp(sinceOpen.amount / (double(sinceOpen.volume) * m_path.LotValue()), sinceOpen.low, sinceOpen.high);
}

Side TradingDay::SideOf(int step, double price, double change) const
{
    // At a limit only the other side can trade.
    if (price == m_security->UpperLimit(m_previousClose))
        return Side::Sell;
    if (price == m_security->LowerLimit(m_previousClose))
        return Side::Buy;
    if (change != 0)
        return change > 0 ? Side::Buy : Side::Sell;
    return Dice(m_security->seed, Dice::Side, (int64_t(m_day) << 16) + step).Below(2) ? Side::Buy : Side::Sell;
}

} // namespace practice
