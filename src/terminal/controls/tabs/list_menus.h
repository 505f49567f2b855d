// The terminal's shared lists of sectors, markets and groups, as entries of a menu.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QMenu;

struct ListEntry {
    QString text;
    int command = 0;
    bool checked = false;
};

// The menu kinds beside those of grid_tab_entry.
constexpr int kCategoryMenu = 3;
constexpr int kCombinationMenu = -2;
constexpr int kFirstGroupItemsMenu = -100;   // - the position in g_stockGroups
constexpr int kFirstGroupMembersMenu = -200; // likewise

// As the lists are now. Empty for an unknown kind.
std::vector<ListEntry> GetListEntries(int menuKind);

// A long list stands in columns of 18. `chosen` gets the entry's command after the menu has closed.
void AddListEntries(QMenu& menu, const std::vector<ListEntry>& entries, const std::function<void(int)>& chosen);
