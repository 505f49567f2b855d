#include "terminal/app/modules/extension_modules.h"

#include "platform/desktop.h"
#include "platform/gbk.h"
#include "terminal/app/app_commands.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/workspace/module_requests.h"
#include "terminal/workspace/view_registry.h"

#include <QFile>
#include <QMenu>
#include <QStackedLayout>

namespace {

class ModuleHost : public QWidget {
public:
    explicit ModuleHost(const CExtensionModule& module) : m_module(module) { setAutoFillBackground(true); }

protected:
    void resizeEvent(QResizeEvent*) override { m_module.Arrange(this); }

private:
    const CExtensionModule& m_module;
};

class CExternGNView : public CTerminalView {
public:
    void ShowModule(const CExtensionModule& module)
    {
        QWidget*& host = m_hostOf[&module];
        if (!host) {
            module.Show(host = new ModuleHost(module));
            m_hosts->addWidget(host);
        }
        m_hosts->setCurrentWidget(host);
        setWindowTitle(module.Name());
    }

private:
    QStackedLayout* m_hosts = new QStackedLayout(this);
    std::map<const CExtensionModule*, QWidget*> m_hostOf;
};

void OpenModule(CExtensionModule& module)
{
    if (module.Start())
        static_cast<CExternGNView*>(ShowViewByType(kExternGnView))->ShowModule(module);
    else
        ShowMessageBox("扩展模块“" + module.Name() + "”初始化失败!", PromptIcon::Error);
}

} // namespace

CExtensionModule::CExtensionModule(const QString& path)
{
    Module module(path);
    decltype(&KQVWEXTGN_GetModuleInfo) getModuleInfo = nullptr;
    m_complete = module.Bind(getModuleInfo, "KQVWEXTGN_GetModuleInfo") &&
                 module.Bind(m_registerCallBack, "KQVWEXTGN_RegisterCallBack") &&
                 module.Bind(m_initModule, "KQVWEXTGN_InitModule") &&
                 module.Bind(m_showModule, "KQVWEXTGN_ShowModule") &&
                 module.Bind(m_arrangeWnd, "KQVWEXTGN_ArrangeWnd") && module.Bind(m_exitModule, "KQVWEXTGN_ExitModule");
    if (!m_complete)
        return;
    ext_module_info info{};
    getModuleInfo(&info);
    m_name = FromGbk({info.name, sizeof info.name});
}

CExtensionModule::~CExtensionModule()
{
    if (m_started)
        m_exitModule();
}

bool CExtensionModule::Start()
{
    if (!m_started) {
        m_registerCallBack(HandleModuleRequest, GetModuleStockInfo);
        m_started = m_initModule(QFile::encodeName(g_homeDir), QFile::encodeName(g_userDir));
    }
    return m_started;
}

CExtensionModules::CExtensionModules()
{
    for (const QString& name : ListFiles(g_homeDir, "module_*.so"))
        if (!m_modules.emplace_back(HomePath(name)).IsComplete())
            m_modules.pop_back();
}

void CExtensionModules::RegisterCommands(CommandRegistry& commands)
{
    if (m_modules.empty())
        return;
    g_viewRegistry.AddViewType(kExternGnView, [] { return new CExternGNView; });
    commands.Add({.id = CMD_EXTENSION_MODULES, .text = "扩展功能", .fillMenu = [this](QMenu& menu) {
                      for (CExtensionModule& module : m_modules)
                          menu.addAction(module.Name().replace('&', "&&"), [&module] { OpenModule(module); });
                  }});
}
