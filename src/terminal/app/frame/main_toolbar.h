// The main tool bar: the buttons of one set at a time, on the side that the settings give.
#pragma once

#include "terminal/app/frame/toolbar_sets.h"

#include <QTimer>
#include <QToolBar>

class QMainWindow;

// Each button's data is its command.
class CMainToolBar : public QToolBar {
public:
    explicit CMainToolBar(QMainWindow& frame);

    void ShowSet(ToolbarSet set);
    // Takes its side from the settings. One that is `wanted` may still hide itself until the pointer comes near.
    void Arrange(bool wanted);
    void SetGlossy(bool glossy);
    // Greys and checks the buttons as their commands are now.
    void UpdateButtons();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AddItems(const MenuItems& items);
    void AddCommand(const Command& command);
    void AddDropDown(const QString& title, const std::function<void(QMenu&)>& fill);
    void UpdateVisibility();

    QMainWindow& m_frame;
    ToolbarSet m_set = ToolbarSet::Unchanged;
    bool m_wanted = true;
    bool m_glossy = false;
    QTimer m_updateTimer;
};
