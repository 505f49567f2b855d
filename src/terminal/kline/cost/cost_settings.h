// How the cost distribution is computed, as cbset.dat holds it.
#pragma once

#include <cstdint>
#include <vector>

enum class CostShape : int32_t { Even, Triangle };
// The chips bought more than so many bars ago, and those bought since.
enum CostList { COST_FAR, COST_NEAR };

constexpr int kMaxCostSeries = 6;
constexpr float kLeastCostDecay = 0.1f;
constexpr float kMostCostDecay = 10;

// False for a NaN too.
constexpr bool IsCostDecay(float decay)
{
    return decay >= kLeastCostDecay && decay <= kMostCostDecay;
}

struct [[gnu::packed]] cb_settings {
    float decay = 1; // scales each bar's turnover
    CostShape shape = CostShape::Triangle;
    int32_t flag = 1; // these three are only ever written
    float lowShare = 0;
    float highShare = 0;
    uint8_t reserved1[2] = {};
    int16_t counts[2] = {kMaxCostSeries, kMaxCostSeries};
    int16_t days[2][kMaxCostSeries] = {{10, 5, 20, 30, 60, 100}, {10, 5, 20, 30, 60, 100}};
    uint8_t reserved2[12] = {};

    // What the chart draws: every day count of the list, in the order of entry, whatever its count says.
    std::vector<int> Days(CostList list) const;
    // What the dialog edits: the day counts within the list's count.
    std::vector<int> Entered(CostList list) const;
    // Also sets the count, and 0 in the places after it.
    void SetDays(CostList list, const std::vector<int>& values);
};
static_assert(sizeof(cb_settings) == 62);

// The defaults when the file is missing or short.
cb_settings LoadCostSettings();
bool SaveCostSettings(const cb_settings& settings);
