// The extension modules of the installation, and the view in which they show.
#pragma once

#include "terminal/app/modules/extension_api.h"

#include <QString>

#include <list>

class CommandRegistry;

class CExtensionModule {
public:
    explicit CExtensionModule(const QString& path);
    ~CExtensionModule();
    Q_DISABLE_COPY_MOVE(CExtensionModule)

    // It has all six exports.
    bool IsComplete() const { return m_complete; }
    QString Name() const { return m_name; }
    // Once; false when the module refuses.
    bool Start();
    void Show(QWidget* host) const { m_showModule(host); }
    void Arrange(QWidget* host) const { m_arrangeWnd(host); }

private:
    decltype(&KQVWEXTGN_RegisterCallBack) m_registerCallBack;
    decltype(&KQVWEXTGN_InitModule) m_initModule;
    decltype(&KQVWEXTGN_ShowModule) m_showModule;
    decltype(&KQVWEXTGN_ArrangeWnd) m_arrangeWnd;
    decltype(&KQVWEXTGN_ExitModule) m_exitModule;
    QString m_name;
    bool m_complete = false;
    bool m_started = false;
};

// Must outlive the views.
class CExtensionModules {
public:
    CExtensionModules();

    // Nothing when there is no module.
    void RegisterCommands(CommandRegistry& commands);

private:
    std::list<CExtensionModule> m_modules;
};
