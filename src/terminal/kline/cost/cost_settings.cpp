#include "terminal/kline/cost/cost_settings.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"

#include <algorithm>

namespace {

constexpr char kSettingsFile[] = "cbset.dat";

// Those of the list's first places that are not empty.
std::vector<int> DayCounts(const cb_settings& settings, CostList list, int places)
{
    std::vector<int> values;
    for (int i = 0; i < places; ++i)
        if (const int value = settings.days[list][i]; value > 0)
            values.push_back(value);
    return values;
}

} // namespace

std::vector<int> cb_settings::Days(CostList list) const
{
    return DayCounts(*this, list, kMaxCostSeries);
}

std::vector<int> cb_settings::Entered(CostList list) const
{
    return DayCounts(*this, list, std::clamp<int>(counts[list], 0, kMaxCostSeries));
}

void cb_settings::SetDays(CostList list, const std::vector<int>& values)
{
    counts[list] = int16_t(values.size());
    for (size_t i = 0; i < kMaxCostSeries; ++i)
        days[list][i] = int16_t(i < values.size() ? values[i] : 0);
}

cb_settings LoadCostSettings()
{
    const std::vector<cb_settings> stored = ReadLeadingRecords<cb_settings>(UserPath(kSettingsFile), 1);
    cb_settings settings = stored.empty() ? cb_settings() : stored.front();
    if (!IsCostDecay(settings.decay))
        settings.decay = cb_settings().decay;
    return settings;
}

bool SaveCostSettings(const cb_settings& settings)
{
    return SaveFile(UserPath(kSettingsFile), BytesOf(settings));
}
