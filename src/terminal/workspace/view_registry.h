// The kinds of view, the open views and the one in front.
#pragma once

#include "terminal/workspace/terminal_view.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

class CViewRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<CTerminalView*()>;

    void AddViewType(const QString& typeName, Factory factory) { m_factories[typeName] = std::move(factory); }
    bool HasViewType(const QString& typeName) const { return m_factories.contains(typeName); }

    // Makes a view, which is not yet in front, so that its opener can prepare it. Null for an unknown type.
    CTerminalView* AddView(const QString& typeName);
    void RemoveView(CTerminalView* view);
    // Destroys every view at once.
    void RemoveAll();
    void SetActive(CTerminalView* view);

    // In the order of opening.
    const std::vector<CTerminalView*>& Views() const { return m_views; }
    int GetCount() const { return int(m_views.size()); }
    CTerminalView* ActiveView() const { return m_active; }
    CTerminalView* PreviousView() const { return m_previous; }
    // The first view of the type, left where it is.
    CTerminalView* FirstOfType(const QString& typeName) const;

    void SendToAll(int message, MsgParam wParam = 0, MsgParam lParam = 0) const;

signals:
    // The main frame gives the view a frame, and brings that to the front.
    void ViewAdded(CTerminalView* view);
    void ActiveViewChanged(CTerminalView* view);
    void CloseRequested(CTerminalView* view);

private:
    std::map<QString, Factory> m_factories;
    std::vector<CTerminalView*> m_views;
    CTerminalView* m_active = nullptr;
    CTerminalView* m_previous = nullptr;
};

extern CViewRegistry g_viewRegistry;

// These three bring the view to the front.
CTerminalView* OpenViewByName(const QString& typeName);
CTerminalView* FindViewByType(const QString& typeName);
CTerminalView* ShowViewByType(const QString& typeName);
void CloseViewByType(const QString& typeName);

bool IsActiveViewOfType(const QString& typeName);
StockIndex GetActiveViewStock();
StockList GetActiveViewStockList();
