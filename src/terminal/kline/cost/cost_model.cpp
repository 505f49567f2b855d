#include "terminal/kline/cost/cost_model.h"

#include "platform/numbers.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int kMaxBuckets = 1000;
constexpr int kBarsPerCheckpoint = 100;
constexpr float kLeastCapital = 0.001f;
constexpr double kSharesPerCapitalUnit = 10000;

double Sum(const Chips& chips)
{
    return std::reduce(chips.begin(), chips.end());
}

} // namespace

CostBuckets::CostBuckets(double highestPrice, int paneHeight)
{
    constexpr double kHighestPrice = 1e6;
    highestPrice = highestPrice > 0 ? std::min(highestPrice, kHighestPrice) : 0;
    int highest = qRound(highestPrice * 100);
    if (highest + 1 < paneHeight) {
        m_priceMult = 1000;
        highest = int(highestPrice * 1000 + 5);
    }
    m_bucketDiv = highest / kMaxBuckets + 1;
    m_count = highest / m_bucketDiv + 1;
}

int CostBuckets::BucketOf(double price) const
{
    // As a float, 4.35 lies a little below 435 cents.
    constexpr double kFloatSlack = 0.001;
    return Saturate<int>(std::floor(Position(price) + kFloatSlack));
}

double CostProfile::ProfitAt(double price) const
{
    const int bucket = std::clamp(buckets.BucketOf(price), 0, buckets.Count() - 1);
    return total > 0 ? std::reduce(chips.begin(), chips.begin() + bucket + 1) / total : 0;
}

CostRange CostProfile::RangeOf(double share) const
{
    Chips running(chips.size());
    std::partial_sum(chips.begin(), chips.end(), running.begin());
    const auto firstReaching = [&](double part) {
        return int(std::lower_bound(running.begin(), running.end() - 1, part * total) - running.begin());
    };
    const int low = firstReaching((1 - share) / 2), high = firstReaching((1 + share) / 2);
    return {buckets.PriceOf(low), buckets.PriceOf(high), std::max(high - low - 1, 0) * 100.0 / buckets.Count()};
}

double CostProfile::AverageCost() const
{
    double price = 0, running = 0;
    double nearest = total * 0.1;
    for (int bucket = 0; bucket < buckets.Count(); ++bucket) {
        running += chips[bucket];
        if (const double distance = std::abs(running - total / 2); distance < nearest) {
            nearest = distance;
            price = buckets.PriceOf(bucket);
        }
    }
    // When one bucket holds so many that no sum comes near the half, the half lies within it.
    return price > 0 || total <= 0 ? price : RangeOf(0).low;
}

CostModel::CostModel(SharedBars bars, std::vector<float> capital, const CostBuckets& buckets,
                     const cb_settings& settings)
    : m_bars(std::move(bars)), m_capital(std::move(capital)), m_buckets(buckets),
      m_settings(settings), m_checkpoints{Chips(buckets.Count())}
{
    for (size_t bar = 1; bar < m_capital.size(); ++bar) {
        if (m_capital[bar] < kLeastCapital)
            m_capital[bar] = std::max(float((*m_bars)[bar].volume), m_capital[bar - 1]);
    }
}

CostProfile CostModel::ProfileAt(int bar)
{
    const int checkpoint = std::min(bar / kBarsPerCheckpoint, int(m_checkpoints.size()) - 1);
    Chips chips = m_checkpoints[checkpoint];
    for (int next = checkpoint * kBarsPerCheckpoint; next <= bar; ++next) {
        if (next == std::ssize(m_checkpoints) * kBarsPerCheckpoint)
            m_checkpoints.push_back(chips);
        if (next == 0 && m_capital[0] < kLeastCapital)
            continue;
        const double kept = 1 - Turnover(next);
        for (double& shares : chips)
            shares *= kept;
        Spread(chips, next, 1);
    }
    const double total = Sum(chips);
    return {m_buckets, std::move(chips), total};
}

std::vector<cost_series> CostModel::SeriesAt(int bar, const CostProfile& profile, CostList list) const
{
    std::vector<int> days = m_settings.Days(list);
    std::ranges::sort(days);

    // What is left of the last `taken` bars' volume.
    Chips recent(m_buckets.Count());
    double weight = 1;
    int taken = 0;
    std::vector<cost_series> all;
    for (const int count : days) {
        cost_series& series = all.emplace_back(cost_series{count, Chips(m_buckets.Count())});
        if (count >= bar)
            continue;
        for (; taken < count; ++taken) {
            Spread(recent, bar - taken, weight);
            weight *= 1 - Turnover(bar - taken);
        }
        std::ranges::transform(profile.chips, recent, series.chips.begin(), [list](double whole, double near) {
            return list == COST_NEAR ? near : std::max(whole - near, 0.0);
        });
        series.share = profile.total > 0 ? Sum(series.chips) / profile.total : 0;
    }
    if (list == COST_NEAR)
        std::ranges::reverse(all);
    return all;
}

double CostModel::Turnover(int bar) const
{
    constexpr double kUnknownTurnover = 0.01;
    if (m_capital[bar] <= kLeastCapital)
        return kUnknownTurnover;
    return std::min(1.0, (*m_bars)[bar].volume * double(m_settings.decay) / (m_capital[bar] * kSharesPerCapitalUnit));
}

void CostModel::Spread(Chips& chips, int bar, double weight) const
{
    const kline_bar& traded = (*m_bars)[bar];
    const int low = m_buckets.BucketOf(traded.low), high = m_buckets.BucketOf(traded.high);
    if (low < 0 || high < low || high >= m_buckets.Count())
        return;
    const double volume = traded.volume * weight;
    const int middle = (low + high) / 2;
    if (m_settings.shape == CostShape::Even) {
        for (int bucket = low; bucket <= high; ++bucket)
            chips[bucket] += volume / (high - low + 1);
    } else if (middle == low) {
        chips[middle] += volume;
    } else {
        const double peak = volume / (middle - low);
        for (int bucket = low; bucket <= high; ++bucket)
            chips[bucket] +=
                bucket < middle ? peak * (bucket - low) / (middle - low) : peak * (high - bucket) / (high - middle);
    }
}
