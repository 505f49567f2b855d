// The function tree of one folder.
#pragma once

#include "trading/window/folders/function_folders.h"

#include <QTreeWidget>

class CFuncTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit CFuncTree(const function_folder& folder, QWidget* parent = nullptr);

    // Selects the page's item; nothing when the tree has none.
    void Mark(PageId page);
    void OpenSelectedItem();

signals:
    // By a click or Enter on an item that is no group.
    void PageChosen(PageId page, const QString& title);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddItem(QTreeWidgetItem& parent, const function_item& function);
    void Open(const QTreeWidgetItem* item);
};
