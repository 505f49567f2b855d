#include "terminal/workspace/main_window.h"

#include "platform/wait.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"

bool DispatchPendingMessages()
{
    PumpEvents();
    return g_isRunning;
}

bool ConfirmAutoPage()
{
    return ShowMessageBox("您确认自动换页吗?", PromptIcon::Warning, PromptButtons::OkCancel) == Button::Ok;
}

void CloseWithoutAsking()
{
    g_closeWithoutAsking = true;
    if (g_mainWindow)
        QMetaObject::invokeMethod(g_mainWindow, &QWidget::close, Qt::QueuedConnection);
}
