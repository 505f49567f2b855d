#include "terminal/workspace/view_registry.h"

#include <QPointer>

CViewRegistry g_viewRegistry;

namespace {

CTerminalView* BringToFront(CTerminalView* view)
{
    if (view)
        g_viewRegistry.SetActive(view);
    return view;
}

} // namespace

CTerminalView* CViewRegistry::AddView(const QString& typeName)
{
    if (!HasViewType(typeName))
        return nullptr;
    CTerminalView* view = m_factories[typeName]();
    view->setObjectName(typeName);
    m_views.push_back(view);
    emit ViewAdded(view);
    return view;
}

void CViewRegistry::RemoveView(CTerminalView* view)
{
    std::erase(m_views, view);
    if (m_previous == view)
        m_previous = nullptr;
    if (m_active == view)
        m_active = nullptr;
}

void CViewRegistry::RemoveAll()
{
    while (!m_views.empty())
        delete m_views.back();
}

void CViewRegistry::SetActive(CTerminalView* view)
{
    if (view == m_active)
        return;
    CTerminalView* left = std::exchange(m_active, view);
    if (left) {
        m_previous = left;
        left->OnActivateView(false);
    }
    emit ActiveViewChanged(view);
    if (view)
        view->OnActivateView(true);
}

CTerminalView* CViewRegistry::FirstOfType(const QString& typeName) const
{
    const auto found = std::ranges::find(m_views, typeName, &CTerminalView::TypeName);
    return found == m_views.end() ? nullptr : *found;
}

void CViewRegistry::SendToAll(int message, MsgParam wParam, MsgParam lParam) const
{
    // A handler may open or close views.
    for (const auto& view : std::vector<QPointer<CTerminalView>>(m_views.begin(), m_views.end()))
        SendMsg(view, message, wParam, lParam);
}

CTerminalView* OpenViewByName(const QString& typeName)
{
    return BringToFront(g_viewRegistry.AddView(typeName));
}

CTerminalView* FindViewByType(const QString& typeName)
{
    return BringToFront(g_viewRegistry.FirstOfType(typeName));
}

CTerminalView* ShowViewByType(const QString& typeName)
{
    CTerminalView* view = FindViewByType(typeName);
    return view ? view : OpenViewByName(typeName);
}

void CloseViewByType(const QString& typeName)
{
    if (CTerminalView* view = g_viewRegistry.FirstOfType(typeName))
        emit g_viewRegistry.CloseRequested(view);
}

bool IsActiveViewOfType(const QString& typeName)
{
    const CTerminalView* view = g_viewRegistry.ActiveView();
    return view && view->TypeName() == typeName;
}

StockIndex GetActiveViewStock()
{
    const CTerminalView* view = g_viewRegistry.ActiveView();
    return view ? view->GetCurrentStock() : kNoStock;
}

StockList GetActiveViewStockList()
{
    const CTerminalView* view = g_viewRegistry.ActiveView();
    return view ? view->GetStockList() : StockList();
}
