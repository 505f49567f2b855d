// ordex: gives the trading library a process and a window.

#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/web_pane.h"
#include "shell/ordex_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    TakeServersClaim();
    PrepareForWebPanes();
    const QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(CGdiUtil::Icon(shell::kProgramIcon));
    ApplyApplicationLook();

    const shell_installation installation{FindHomeDirectory()};
    PrepareShellFiles(installation);
    // Never from the home directory, which may be any directory that the program was started in.
    const std::optional<trading_library> library = LoadTradingLibrary(ProgramDirectory());
    if (!library) {
        ShowPrompt({"QX", "加载交易模块失败"});
        return 1;
    }

    CQxOrdexApp shell(installation, *library);
    return shell.InitInstance(ParseCaller(QApplication::arguments().mid(1))) ? QApplication::exec() : 0;
}
