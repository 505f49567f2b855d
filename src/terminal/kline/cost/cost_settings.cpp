#include "terminal/kline/cost/cost_settings.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"

namespace {

constexpr char kSettingsFile[] = "cbset.dat";

} // namespace

std::vector<int> cb_settings::Days(CostList list) const
{
    std::vector<int> values;
    for (int i = 0; i < kMaxCostSeries; ++i) {
        if (const int value = days[list][i]; value > 0)
            values.push_back(value);
    }
    return values;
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
