// The main frame as the folders beneath it know it: a parent for their windows, and a receiver of messages.
#pragma once

#include "platform/messages.h"
#include "terminal/core/common/ui_messages.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// Null before the frame opens and after it has closed.
inline QPointer<QWidget> g_mainWindow;

// Whether the frame shows its pop-up of the open windows (Ctrl+Tab). The frame's view area answers while it lives.
inline std::function<bool()> g_switchPopupShown;
inline bool IsSwitchPopupOpen()
{
    return g_switchPopupShown && g_switchPopupShown();
}

inline MsgResult SendToFrame(int message, MsgParam wParam = 0, MsgParam lParam = 0)
{
    return SendMsg(g_mainWindow, message, wParam, lParam);
}

// The wParam of UM_SET_TOOLBAR_SET. A view that comes to the front gets the first set of its type, unless it asks.
enum class ToolbarSet {
    Unchanged = -1,
    QuoteList = 0,
    Intraday = 1,
    KLine = 2,
    CustomLayout = 3,
    SectorReport = 5,
    HistoryReport = 6,
    StrengthReport = 7,
    IntervalReport = 8,
    CompanyInfo = 9,
    News = 10,
    Web = 11,
    Plain = 13,
};

inline void SetToolbarSet(ToolbarSet set)
{
    SendToFrame(UM_SET_TOOLBAR_SET, MsgParam(set));
}

// Shows the one modeless window of a type, making it over the main frame when there is none. Closing destroys it.
template <typename Window>
Window* ShowToolWindow(auto&&... arguments)
{
    static QPointer<Window> window;
    if (!window || window->isHidden()) {
        window = new Window(std::forward<decltype(arguments)>(arguments)..., g_mainWindow);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Between the items of a long job. False once the program is closing, and the job must stop.
bool DispatchPendingMessages();

bool ConfirmAutoPage();

// Closes the main frame from the event loop, without its exit question.
void CloseWithoutAsking();
