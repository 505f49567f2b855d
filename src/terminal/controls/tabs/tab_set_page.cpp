#include "terminal/controls/tabs/tab_set_page.h"

#include "libs/skin/gdi_util.h"
#include "platform/files.h"
#include "terminal/controls/tabs/list_menus.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/workspace/view_registry.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QIcon IconOf(const grid_tab_entry& tab)
{
    return CGdiUtil::Icon(tab.opensMenu ? ":/terminal/controls/folder.svg" : ":/terminal/controls/page.svg");
}

} // namespace

CTabSetPage::CTabSetPage(QWidget* parent)
    : OptionPage(parent), m_catalogue(new QTreeWidget), m_list(new QListWidget), m_tabs(g_gridTabs)
{
    setObjectName("tabSetPage");
    setWindowTitle("标签");
    m_catalogue->setObjectName("tabCatalogue");
    m_catalogue->setHeaderHidden(true);
    m_list->setObjectName("tabList");
    connect(m_catalogue, &QTreeWidget::itemDoubleClicked, this, &CTabSetPage::AddSelected);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CTabSetPage::RemoveSelected);

    auto* buttons = new QVBoxLayout;
    const auto addButton = [&](const QString& caption, auto action) {
        auto* button = new QPushButton(caption);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
    };
    addButton("添加 >", [this] { AddSelected(); });
    addButton("< 移去", [this] { RemoveSelected(); });
    addButton("上移", [this] { MoveSelected(-1); });
    addButton("下移", [this] { MoveSelected(1); });
    buttons->addStretch();
    addButton("恢复缺省", [this] {
        m_tabs = GetDefaultGridTabs();
        ShowTabs(-1);
    });

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_catalogue, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(m_list, 0, 2);
    grid->addWidget(new QLabel("添加删除列表的项目可以定制行情表分类切换标签."), 1, 0, 1, 3);

    std::erase_if(m_tabs, [](const grid_tab_entry& tab) { return tab.kind == GridTabKind::AdditionalMarket; });
    FillCatalogue();
    ShowTabs(-1);
}

void CTabSetPage::FillCatalogue()
{
    const auto offer = [this](QTreeWidgetItem* parent, const grid_tab_entry& tab) {
        auto* item = new QTreeWidgetItem(parent, {tab.caption.Text()});
        item->setIcon(0, IconOf(tab));
        item->setData(0, Qt::UserRole, int(m_offered.size()));
        m_offered.push_back(tab);
        return item;
    };
    for (const grid_tab_entry& tab : GetDefaultGridTabs()) {
        QTreeWidgetItem* root = offer(m_catalogue->invisibleRootItem(), tab);
        for (const ListEntry& entry : tab.opensMenu ? GetListEntries(tab.menuKind) : std::vector<ListEntry>()) {
            grid_tab_entry member{.command = entry.command};
            member.caption = entry.text;
            offer(root, member);
        }
    }
}

void CTabSetPage::ShowTabs(int selectedRow)
{
    m_list->clear();
    for (const grid_tab_entry& tab : m_tabs)
        new QListWidgetItem(IconOf(tab), tab.caption.Text(), m_list);
    m_list->setCurrentRow(selectedRow);
}

int CTabSetPage::SelectedRow() const
{
    return m_list->selectedItems().isEmpty() ? -1 : m_list->currentRow();
}

void CTabSetPage::AddSelected()
{
    const QTreeWidgetItem* item = m_catalogue->selectedItems().value(0);
    if (!item)
        return;
    const grid_tab_entry& tab = m_offered[item->data(0, Qt::UserRole).toInt()];
    if (tab.opensMenu || std::ranges::find(m_tabs, tab) != m_tabs.end())
        return;
    const int selected = SelectedRow();
    const int row = selected < 0 ? int(m_tabs.size()) : selected;
    m_tabs.insert(m_tabs.begin() + row, tab);
    ShowTabs(selected < 0 ? -1 : selected + 1);
    m_list->scrollToItem(m_list->item(row));
}

void CTabSetPage::RemoveSelected()
{
    if (const int row = SelectedRow(); row >= 0) {
        m_tabs.erase(m_tabs.begin() + row);
        delete m_list->item(row);
    }
}

void CTabSetPage::MoveSelected(int step)
{
    const int row = SelectedRow();
    if (row < 0 || row + step < 0 || row + step >= std::ssize(m_tabs))
        return;
    std::swap(m_tabs[row], m_tabs[row + step]);
    ShowTabs(row + step);
}

OptionPage::Write CTabSetPage::Take()
{
    g_gridTabs = m_tabs;
    // The grids then show the tabs as they are on disk.
    return [] {
        if (!SaveGridTabs())
            ShowMessageBox(kGridTabsNotSaved + ("\n" + FileErrorText()));
        LoadGridTabs(true);
        for (CTerminalView* view : g_viewRegistry.Views())
            if (view->TypeName() == kGridView || view->TypeName() == kCom2View)
                SendMsg(view, UM_GRID_TABS_CHANGED);
    };
}
