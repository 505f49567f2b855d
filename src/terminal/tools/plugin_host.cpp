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

// Loads it; otherwise says why not. A file that is no whole library of this machine is not even tried.
QString LoadLibraryFile(QLibrary& library)
{
    switch (CheckSharedObjectFile(library.fileName())) {
    case SharedObjectProblem::None: break;
    case SharedObjectProblem::Unreadable: return "文件不能读取";
    case SharedObjectProblem::Empty: return "文件是空的";
    case SharedObjectProblem::NotALibrary: return "不是程序库文件";
    case SharedObjectProblem::Program: return "是程序,不是程序库";
    case SharedObjectProblem::OtherMachine: return "是别的系统或处理器的程序库";
    case SharedObjectProblem::Incomplete: return "文件不完整,可能没有复制完";
    }
    return library.load() ? QString() : "系统不能载入它,可能缺少它所需的程序库";
}

// Of a library that is loaded.
std::optional<PluginDescription> DescribeLoaded(QLibrary& library, const QString& path)
{
    auto* describe = Resolve<PluginGetCopyRightInfo>(library, "GetCopyRightInfo");
    if (!describe)
        return std::nullopt;
    plugin_info info{};
    describe(&info);
    PluginDescription description = ReadPluginInfo(info);
    description.path = path;
    description.fileName = QFileInfo(path).fileName();
    return description;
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
    if (!LoadLibraryFile(library).isEmpty())
        return std::nullopt;
    std::optional<PluginDescription> description = DescribeLoaded(library, path);
    library.unload();
    return description;
}

QString PluginFolder()
{
    return ResolvePath(HomePath("plugin"));
}

PluginListing ListPlugins(const QString& folder)
{
    PluginListing listing;
    const QDir directory(folder);
    for (const QFileInfo& file : directory.entryInfoList(QDir::Files, QDir::Name)) {
        if (listing.plugins.size() >= kMaxListedPlugins)
            break;
        if (!file.fileName().endsWith(".dll", Qt::CaseInsensitive))
            continue;
        QLibrary library(file.absoluteFilePath());
        const QString problem = LoadLibraryFile(library);
        std::optional<PluginDescription> plugin;
        if (problem.isEmpty()) {
            plugin = DescribeLoaded(library, file.absoluteFilePath());
            library.unload();
        }
        if (plugin)
            listing.plugins.push_back(std::move(*plugin));
        else if (listing.unusable.size() < kMaxListedPlugins)
            listing.unusable.push_back({file.fileName(), problem.isEmpty() ? QString("不是选股插件: 没有插件应有的函数")
                                                                           : "不能载入: " + problem});
    }
    return listing;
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
