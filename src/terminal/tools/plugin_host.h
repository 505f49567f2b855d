// Selection plug-ins: plugin/*.dll of the installation directory. A plug-in is loaded only to read its description
// and for the length of one run, and unloaded after.
#pragma once

#include "libs/formula/selection_plugin.h"
#include "terminal/core/securities/records.h"

#include <QLibrary>

#include <array>
#include <memory>
#include <optional>
#include <vector>

constexpr size_t kMaxListedPlugins = 100;

struct PluginParam {
    QString name;
    int minimum = 0, maximum = 0, defaultValue = 0;

    int Clamp(int value) const { return std::clamp(value, minimum, std::max(minimum, maximum)); }
};

struct PluginDescription {
    QString path;
    QString fileName;
    QString name, designer, object, note;
    std::vector<PluginParam> params; // at most kPluginMaxParams
};

// The record as a plug-in filled it, with each text bounded by its field and at most four parameters.
PluginDescription ReadPluginInfo(const plugin_info& info);
// Nothing when the library cannot be loaded (a file that is not a whole library of this machine is not even tried)
// or does not describe itself.
std::optional<PluginDescription> DescribePlugin(const QString& path);

// A file of the folder that is no plug-in that can be used, and why, in the user's words: one that cannot be loaded,
// and a library that loads but lacks the plug-in's functions.
struct UnusablePlugin {
    QString fileName;
    QString problem;
};
struct PluginListing {
    std::vector<PluginDescription> plugins;
    std::vector<UnusablePlugin> unusable;
};
// The folder's plug-ins in the order of their names: the first kMaxListedPlugins that describe themselves, and the
// other files among them, each once.
PluginListing ListPlugins(const QString& folder);
QString PluginFolder();

struct PluginRequest {
    std::array<int32_t, kPluginMaxParams> params = {};
    int period = int(KLINE_PERIOD::Day);
    bool adjust = false;
    std::optional<std::pair<int, int>> dates; // yyyymmdd; without them all local data
};

// A plug-in loaded for one run. It has the host's data service.
class LoadedPlugin {
public:
    // Nothing when the library cannot be loaded or lacks one of its calculation functions.
    static std::unique_ptr<LoadedPlugin> Open(const QString& path, CalcDataCallback service);
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    // The plug-in gets a copy of the record, so that it cannot change the table's.
    bool Selects(const stock_code_record& record, const PluginRequest& request) const;

private:
    LoadedPlugin() = default;

    QLibrary m_library;
    PluginInputInfoThenCalc1* m_calcBars = nullptr;
    PluginInputInfoThenCalc2* m_calcDates = nullptr;
};
