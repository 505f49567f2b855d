#include "shell/trading_library.h"

#include "platform/desktop.h"
#include "platform/paths.h"

std::optional<trading_library> LoadTradingLibrary(const QString& directory)
{
    Module module(JoinPath(directory, "qx.dll"));
    bool complete = true;
    const auto bind = [&]<typename Function>(Function*& function, const char* name) {
        function = module.Find<Function>(name);
        complete = complete && function;
    };

    trading_library library;
    bind(library.InitEnvironment, "QX_Init_Environment");
    bind(library.Login, "QX_Login");
    bind(library.CreateAll, "QX_CreateAll");
    bind(library.ArrangeWnd, "QX_ArrangeWnd");
    bind(library.PreTransMsg, "QX_PreTransMsg");
    bind(library.Uninit, "QX_Uninit");
    bind(library.GetClientInfo, "QX_GetClientInfo");
    bind(library.GetVersion, "QX_GetVersion");
    // Not called, but a library without them is of another make.
    for (const char* name : {"QX_GetLoginRet", "QX_GetJyStatus", "QX_BeforeHideWT", "QX_GetRightInfo"})
        complete = complete && module.Find<void()>(name);
    return complete ? std::optional(library) : std::nullopt;
}
