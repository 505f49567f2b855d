// The two paged bars of the main frame: the function tree at a side, and the assist bar at the bottom or top.
#pragma once

#include <QObject>

class CommandRegistry;
class CPagedControlBar;
class QMainWindow;

class CSideBars : public QObject {
public:
    explicit CSideBars(QMainWindow& frame);

    void RegisterCommands(CommandRegistry& commands);
    // Docks and shows them as the settings say; in full screen neither shows.
    void Arrange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeTreeBar();
    void MakeAssistBar();
    void RefillTrees();
    void Place(CPagedControlBar& bar, Qt::DockWidgetArea side, bool shown);

    QMainWindow& m_frame;
    CPagedControlBar* m_treeBar = nullptr;   // until first shown
    CPagedControlBar* m_assistBar = nullptr; // until first shown, and for good when no feature has a page for it
    bool m_arranging = false;
};
