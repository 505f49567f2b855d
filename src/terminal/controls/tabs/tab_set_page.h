// The options page on which the user chooses the tabs of the quote lists, and their order.
#pragma once

#include "terminal/core/settings/grid_tabs.h"
#include "terminal/workspace/option_pages.h"

class QListWidget;
class QTreeWidget;

class CTabSetPage : public OptionPage {
public:
    explicit CTabSetPage(QWidget* parent = nullptr);

    Write Take() override;

private:
    void FillCatalogue();
    void ShowTabs(int selectedRow);
    int SelectedRow() const;
    void AddSelected();
    void RemoveSelected();
    void MoveSelected(int step);

    QTreeWidget* m_catalogue;
    QListWidget* m_list;
    std::vector<grid_tab_entry> m_offered; // the catalogue's items hold positions in this
    std::vector<grid_tab_entry> m_tabs;
};
