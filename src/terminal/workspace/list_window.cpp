#include "terminal/workspace/list_window.h"

#include "terminal/workspace/view_registry.h"

ListWindow* ActiveListWindow()
{
    const CTerminalView* view = g_viewRegistry.ActiveView();
    return view ? dynamic_cast<ListWindow*>(view->focusProxy()) : nullptr;
}
