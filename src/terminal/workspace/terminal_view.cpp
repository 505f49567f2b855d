#include "terminal/workspace/terminal_view.h"

#include "terminal/workspace/view_registry.h"

CTerminalView::CTerminalView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

CTerminalView::~CTerminalView()
{
    g_viewRegistry.RemoveView(this);
}

bool CTerminalView::IsActiveView() const
{
    return g_viewRegistry.ActiveView() == this;
}
