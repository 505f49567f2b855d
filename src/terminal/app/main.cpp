// The terminal, kqvw. Its arguments: "nodetect" allows a second start in the same directory, "connect" logs in at once.

#include "libs/skin/look.h"
#include "platform/desktop.h"
#include "platform/web_pane.h"
#include "terminal/app/terminal_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    TakeServersClaim();
    PrepareForWebPanes();
    const QApplication application(argc, argv);
    ApplyApplicationLook();
    return CTerminalApp().Run(QApplication::arguments().mid(1));
}
