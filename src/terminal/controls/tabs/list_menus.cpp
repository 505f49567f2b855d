#include "terminal/controls/tabs/list_menus.h"

#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/ds_markets.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/settings/grid_tabs.h"
#include "terminal/core/settings/stock_groups.h"
#include "terminal/workspace/command_ids.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QWidgetAction>

namespace {

constexpr int kRowsPerColumn = 18;
constexpr int kCommandsPerGroup = 18;

std::vector<ListEntry> Numbered(const auto& items, int firstCommand, auto textOf)
{
    std::vector<ListEntry> entries;
    entries.reserve(std::size(items));
    for (const auto& item : items)
        entries.push_back({std::invoke(textOf, item), firstCommand++});
    return entries;
}

std::vector<ListEntry> MarketsOfGroup(int group)
{
    std::vector<ListEntry> entries;
    if (group < std::ssize(g_dsMarketGroups))
        for (const int market : g_dsMarketGroups[group].markets)
            if (const int position = FindDsMarketIndex(market); position >= 0)
                entries.push_back({g_dsMarkets[position].name.Text(), grid_tab_entry::kFirstDsMarket + position});
    return entries;
}

std::vector<ListEntry> ItemsOfStockGroup(int group)
{
    if (group >= std::ssize(g_stockGroups))
        return {};
    return Numbered(g_stockGroups[group].items, CMD_FIRST_GROUP_ITEM + kCommandsPerGroup * group,
                    &user_group_item::name);
}

std::vector<ListEntry> MembersOfStockGroup(int group)
{
    std::vector<ListEntry> entries;
    if (group < std::ssize(g_stockGroups))
        for (const int member : g_stockGroups[group].children)
            entries.push_back(
                {g_stockGroups[member].name, CMD_FIRST_STOCK_GROUP + member, g_stockGroups[member].isCurrent});
    return entries;
}

// QMenu starts a new column only at the bottom of the screen, so the columns are a list inside the menu.
class ColumnList : public QListWidget {
public:
    ColumnList(const std::vector<ListEntry>& entries, std::function<void(int)> chosen) : m_chosen(std::move(chosen))
    {
        QSize cell(0, fontMetrics().height() + 6);
        for (const ListEntry& entry : entries)
            cell.setWidth(std::max(cell.width(), fontMetrics().horizontalAdvance(entry.text) + 2 * cell.height()));
        for (const ListEntry& entry : entries) {
            auto* item = new QListWidgetItem((entry.checked ? "√ " : "  ") + entry.text, this);
            item->setData(Qt::UserRole, entry.command);
            item->setSizeHint(cell);
        }
        setObjectName("menuColumns");
        setFrameShape(NoFrame);
        setWrapping(true);
        setMouseTracking(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFixedSize((count() + kRowsPerColumn - 1) / kRowsPerColumn * cell.width() + 1,
                     kRowsPerColumn * cell.height() + 1);
        connect(this, &QListWidget::itemEntered, this, qOverload<QListWidgetItem*>(&QListWidget::setCurrentItem));
        connect(this, &QListWidget::itemClicked, this, &ColumnList::Choose);
    }

    QSize sizeHint() const override { return minimumSize(); }

protected:
    void showEvent(QShowEvent* event) override
    {
        QListWidget::showEvent(event);
        setFocus();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            QListWidget::keyPressEvent(event);
        else if (currentItem())
            Choose(currentItem());
    }

private:
    void Choose(const QListWidgetItem* item)
    {
        const int command = item->data(Qt::UserRole).toInt();
        const auto chosen = m_chosen;
        for (QWidget* menu = parentWidget(); qobject_cast<QMenu*>(menu); menu = menu->parentWidget())
            menu->close();
        chosen(command);
    }

    std::function<void(int)> m_chosen;
};

} // namespace

std::vector<ListEntry> GetListEntries(int menuKind)
{
    if (menuKind <= kFirstGroupMembersMenu)
        return MembersOfStockGroup(kFirstGroupMembersMenu - menuKind);
    if (menuKind <= kFirstGroupItemsMenu)
        return ItemsOfStockGroup(kFirstGroupItemsMenu - menuKind);
    if (menuKind <= grid_tab_entry::kFirstDsGroupMenu)
        return MarketsOfGroup(grid_tab_entry::kFirstDsGroupMenu - menuKind);

    switch (menuKind) {
    case kCategoryMenu: return Numbered(CategoryNames(), CMD_FIRST_CATEGORY, std::identity());
    case grid_tab_entry::kRegionMenu: return Numbered(RegionNames(), CMD_FIRST_REGION, std::identity());
    case grid_tab_entry::kIndustryMenu: return Numbered(IndustryNames(), CMD_FIRST_INDUSTRY, std::identity());
    case grid_tab_entry::kConceptMenu: return Numbered(g_conceptSectors, CMD_FIRST_CONCEPT, &ConceptSector::name);
    case grid_tab_entry::kUserBlockMenu:
        return Numbered(g_userBlocks, grid_tab_entry::kFirstUserBlock,
                        [](const block_cfg_entry& block) { return block.name.Text(); });
    default: return {}; // the terminal keeps no combination sectors
    }
}

void AddListEntries(QMenu& menu, const std::vector<ListEntry>& entries, const std::function<void(int)>& chosen)
{
    if (std::ssize(entries) > kRowsPerColumn) {
        auto* columns = new QWidgetAction(&menu);
        columns->setDefaultWidget(new ColumnList(entries, chosen));
        return menu.addAction(columns);
    }
    for (const ListEntry& entry : entries) {
        QAction* action = menu.addAction(QString(entry.text).replace('&', "&&"));
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        QObject::connect(action, &QAction::triggered, &menu, [chosen, command = entry.command] { chosen(command); });
    }
}
