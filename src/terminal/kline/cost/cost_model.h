// Estimates at which prices the present holders bought: each bar replaces a share of the older chips by its own volume.
#pragma once

#include "terminal/kline/cost/cost_settings.h"
#include "terminal/kline/series/bar_series.h"

// Prices in at most 1000 equal steps from 0.
class CostBuckets {
public:
    CostBuckets() = default;
    // Cents, or tenths of them when there are fewer cents than pixels; several to a bucket for high prices.
    CostBuckets(double highestPrice, int paneHeight);

    int Count() const { return m_count; }
    // Counted in buckets, not rounded.
    double Position(double price) const { return price * m_priceMult / m_bucketDiv; }
    // May lie outside the buckets.
    int BucketOf(double price) const;
    double PriceOf(int bucket) const { return double(bucket) * m_bucketDiv / m_priceMult; }

    bool operator==(const CostBuckets&) const = default;

private:
    int m_priceMult = 100;
    int m_bucketDiv = 1;
    int m_count = 1;
};

// Shares in each bucket.
using Chips = std::vector<double>;

struct cost_series {
    int days = 0;
    Chips chips; // all 0 when there are not so many bars
    double share = 0;
};

struct CostRange {
    double low = 0;
    double high = 0;
    double concentration = 0; // per cent
};

// The distribution at one bar.
struct CostProfile {
    // The share of the chips bought at or below the price.
    double ProfitAt(double price) const;
    // The range that holds the middle `share` of the chips.
    CostRange RangeOf(double share) const;
    // The price that parts them in halves.
    double AverageCost() const;

    CostBuckets buckets;
    Chips chips;
    double total = 0;
};

class CostModel {
public:
    // `capital` has each bar's tradable shares, in units of 10,000.
    CostModel(SharedBars bars, std::vector<float> capital, const CostBuckets& buckets, const cb_settings& settings);

    const SharedBars& Bars() const { return m_bars; }
    const CostBuckets& Buckets() const { return m_buckets; }

    CostProfile ProfileAt(int bar);
    // Each holds the next, so they can be painted over one another in this order.
    std::vector<cost_series> SeriesAt(int bar, const CostProfile& profile, CostList list) const;

private:
    double Turnover(int bar) const;
    void Spread(Chips& chips, int bar, double weight) const;

    SharedBars m_bars;
    std::vector<float> m_capital;
    CostBuckets m_buckets;
    cb_settings m_settings;
    // The chips before every hundredth bar, so that a move of the cursor need not start at the first.
    std::vector<Chips> m_checkpoints;
};
