#include "terminal/tools/plugin_host.h"

#include "platform/gbk.h"
#include "platform/paths.h"
#include "platform/shared_object.h"
#include "terminal/core/common/directories.h"

#include <QDir>

namespace {

template <size_t N>
QString FieldText(const char (&field)[N])
{
    return FromGbk(QByteArrayView(field, qsizetype(strnlen(field, N))));
}

template <typename Function>
Function* Resolve(QLibrary& library, const char* name)
{
    return reinterpret_cast<Function*>(library.resolve(name));
}

} // namespace

PluginDescription ReadPluginInfo(const plugin_info& info)
{
    PluginDescription description{.name = FieldText(info.name),
                                  .designer = FieldText(info.designer),
                                  .object = FieldText(info.object),
                                  .note = FieldText(info.note)};
    for (int i = 0; i < std::clamp<int>(info.paramCount, 0, kPluginMaxParams); ++i) {
        const plugin_param& param = info.params[i];
        PluginParam& read = description.params.emplace_back(
            PluginParam{FieldText(param.name), param.minimum, param.maximum, param.defaultValue});
        read.defaultValue = read.Clamp(read.defaultValue);
    }
    return description;
}

std::optional<PluginDescription> DescribePlugin(const QString& path)
{
    QLibrary library(path);
    if (!IsWholeSharedObjectFile(path) || !library.load())
        return std::nullopt;
    std::optional<PluginDescription> description;
    if (auto* describe = Resolve<PluginGetCopyRightInfo>(library, "GetCopyRightInfo")) {
        plugin_info info{};
        describe(&info);
        description = ReadPluginInfo(info);
        description->path = path;
        description->fileName = QFileInfo(path).fileName();
    }
    library.unload();
    return description;
}

QString PluginFolder()
{
    return ResolvePath(HomePath("plugin"));
}

std::vector<PluginDescription> ListPlugins(const QString& folder)
{
    std::vector<PluginDescription> plugins;
    const QDir directory(folder);
    for (const QFileInfo& file : directory.entryInfoList(QDir::Files, QDir::Name)) {
        if (plugins.size() >= kMaxListedPlugins)
            break;
        if (!file.fileName().endsWith(".dll", Qt::CaseInsensitive))
            continue;
        if (std::optional<PluginDescription> plugin = DescribePlugin(file.absoluteFilePath()))
            plugins.push_back(std::move(*plugin));
    }
    return plugins;
}

std::unique_ptr<LoadedPlugin> LoadedPlugin::Open(const QString& path, CalcDataCallback service)
{
    std::unique_ptr<LoadedPlugin> plugin(new LoadedPlugin);
    plugin->m_library.setFileName(path);
    if (!IsWholeSharedObjectFile(path) || !plugin->m_library.load())
        return nullptr;
    auto* registerService = Resolve<PluginRegisterDataInterface>(plugin->m_library, "RegisterDataInterface");
    plugin->m_calcBars = Resolve<PluginInputInfoThenCalc1>(plugin->m_library, "InputInfoThenCalc1");
    plugin->m_calcDates = Resolve<PluginInputInfoThenCalc2>(plugin->m_library, "InputInfoThenCalc2");
    if (!registerService || !plugin->m_calcBars || !plugin->m_calcDates)
        return nullptr;
    registerService(service);
    return plugin;
}

LoadedPlugin::~LoadedPlugin()
{
    m_library.unload();
}

bool LoadedPlugin::Selects(const stock_code_record& record, const PluginRequest& request) const
{
    const stock_code_record copy = record;
    const auto period = int16_t(request.period);
    if (request.dates)
        return m_calcDates(&copy, copy.market, request.params.data(), period, tag_NTime::FromDate(request.dates->first),
                           tag_NTime::FromDate(request.dates->second), request.adjust, 0) != 0;
    return m_calcBars(&copy, copy.market, request.params.data(), period, kPluginBarCount, request.adjust, 0) != 0;
}
