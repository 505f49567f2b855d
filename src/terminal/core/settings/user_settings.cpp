#include "terminal/core/settings/user_settings.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/settings/setting_table.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace {

constexpr int kBarsPerSpeedStep = 130;

// The files that the table names, each read once.
class SettingFiles {
public:
    Profile& Of(const Setting& setting)
    {
        return m_profiles.try_emplace(setting.file, UserPath(setting.file)).first->second;
    }

    // Each file that can be saved is; FileErrorText says why the first that could not failed.
    bool Save()
    {
        std::optional<int> failure;
        for (auto& [name, profile] : m_profiles)
            if (!profile.Save() && !failure)
                failure = errno;
        if (failure)
            errno = *failure;
        return !failure;
    }

private:
    std::map<QString, Profile> m_profiles;
};

// The field holds its default, and keeps it when the file has nothing better.
void Load(const Setting& setting, const Profile& profile)
{
    const SettingLimits& limits = setting.limits;
    if (QString* const* text = std::get_if<QString*>(&setting.field)) {
        if (profile.Has(setting.section, setting.key))
            **text = LeftGbk(profile.Text(setting.section, setting.key), limits.max);
    } else if (float* const* real = std::get_if<float*>(&setting.field)) {
        const QString written = profile.Text(setting.section, setting.key);
        const float value = float(ParseDouble(written));
        if (!written.isEmpty() && std::isfinite(value) && (limits.min <= 0 || value > 0))
            **real = value;
    } else {
        const int value = profile.Int(setting.section, setting.key, setting.Number());
        if (limits.clamps || (value >= limits.min && value <= limits.max))
            setting.SetNumber(std::clamp(value, limits.min, limits.max));
    }
}

void Store(const Setting& setting, Profile& profile)
{
    if (QString* const* text = std::get_if<QString*>(&setting.field))
        profile.SetText(setting.section, setting.key, **text);
    else if (float* const* real = std::get_if<float*>(&setting.field))
        profile.SetText(setting.section, setting.key, Format("%.3f", **real));
    else
        profile.SetInt(setting.section, setting.key, setting.Number());
}

bool SaveWhere(const std::function<bool(const Setting&)>& wanted)
{
    SettingFiles files;
    for (const Setting& setting : DescribeSettings(g_settings)) {
        if (wanted(setting))
            Store(setting, files.Of(setting));
    }
    return files.Save();
}

// A broker may ship the settings that a new user starts with.
void CopyShippedSettings()
{
    const QString path = UserPath("user.ini");
    if (FileExists(path))
        return;
    if (const auto shipped = ReadFile(UserPath("user_def.ini")))
        SaveFile(path, *shipped);
}

user_settings ReadSettings()
{
    SettingFiles files;
    user_settings settings;
    settings.pillarBsChart = g_fulmStyle;
    settings.personalPath = UserPath("export/");

    const Setting simpleMode = DescribeSetting(settings, "SimpleMode");
    Load(simpleMode, files.Of(simpleMode));
    settings.toolBarShow = settings.simpleMode == 0;

    for (const Setting& setting : DescribeSettings(settings))
        Load(setting, files.Of(setting));

    if (settings.mulNum != 4 && settings.mulNum != 16)
        settings.mulNum = 9;
    settings.workingMulNum = settings.mulNum;
    settings.classXp &= g_enableClassXP;
    settings.partTq = 0; // saved, but every run starts forward
    if (!settings.embedSaveZh)
        settings.embedLastZhInfo.clear();
    return settings;
}

} // namespace

void LoadUserSettings()
{
    CopyShippedSettings();
    g_settings = ReadSettings();
    g_barPageSize = kBarsPerSpeedStep * (g_settings.netCondition + 1);
    if (g_settings.levelUpLastTime == 0) {
        g_settings.levelUpLastTime = g_today;
        SaveSettingKeys({"LastTime"});
    }
}

void SaveUserSettings()
{
    g_settings.tipFilePos = WrappingAdd(g_settings.tipFilePos, 1);
    SaveWhere(&Setting::savedAtClose);
}

bool SaveSettingKeys(const QStringList& keys)
{
    return SaveWhere([&keys](const Setting& setting) { return keys.contains(setting.key); });
}
