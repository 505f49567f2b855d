// The left pane: a tree for each folder, under a strip of switches or in drawers, as the user's settings say.
#pragma once

#include "trading/window/folders/function_folders.h"

#include <QWidget>

class CFuncTree;
class CSwitchBar;
class QStackedWidget;
class QToolBox;

class CFolderPane : public QWidget {
    Q_OBJECT

public:
    explicit CFolderPane(std::vector<function_folder> folders, QWidget* parent = nullptr);

    const std::vector<function_entry>& Functions() const { return m_functions; }
    // The first item of a query function; None when there is none.
    PageId QueryOf(int function) const;

    CFuncTree& CurrentTree() const { return *m_trees[m_current]; }
    // Nothing when there is no such folder.
    void ShowFolder(FolderId folder);

signals:
    // By the user; it is shown already.
    void FolderChosen(FolderId folder);
    void PageChosen(PageId page, const QString& title);

private:
    void BuildSwitches();
    void BuildDrawers();
    void Choose(int index);
    void Show(int index);

    const std::vector<function_folder> m_folders;
    const std::vector<function_entry> m_functions;
    std::vector<CFuncTree*> m_trees;
    int m_current = 0;
    // Either the first two, or the third.
    CSwitchBar* m_switches = nullptr;
    QStackedWidget* m_stack = nullptr;
    QToolBox* m_drawers = nullptr;
};
