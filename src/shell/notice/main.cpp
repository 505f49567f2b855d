// kqv-notice: says in a window why a program could not be started from the desktop's menu, where nobody reads the
// launcher's error output. It ends when the window is closed.
//
//     kqv-notice TITLE TEXT

#include "libs/skin/look.h"
#include "platform/prompts.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("用法: kqv-notice 标题 正文\n", stderr);
        return 2;
    }
    ApplyApplicationLook();
    ShowPrompt({arguments[1], arguments[2], PromptButtons::Ok, PromptIcon::Error});
    return 0;
}
