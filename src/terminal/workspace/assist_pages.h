// The table through which a feature puts a page into the assist bar at the bottom of the main frame.
#pragma once

#include "terminal/workspace/main_window.h"

#include <functional>
#include <vector>

// As connect.cfg numbers them.
enum class AssistKind { Web = 0, WebLogin = 1, Mines = 4, Information = 5, Bulletins = 6, Blank = 7, Registration = 8 };

struct AssistPage {
    QString title;
    AssistKind kind;
    std::function<QWidget*()> make;
};

// Read when the frame opens. Without a page there is no bar.
inline std::vector<AssistPage> g_assistPages;

// Shows the bar on its first page of the kind. False when there is none.
inline bool ShowAssistPage(AssistKind kind)
{
    const bool exists = std::ranges::find(g_assistPages, kind, &AssistPage::kind) != g_assistPages.end();
    return exists && SendToFrame(UM_ASSIST_SHOW, MsgParam(kind));
}
