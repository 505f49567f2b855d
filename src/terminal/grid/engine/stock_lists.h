// The lists that a grid can show: their names, the commands and numbers that stand for them, and their tabs.
#pragma once

#include "terminal/controls/tabs/tab_bar.h"
#include "terminal/workspace/list_window.h"

#include <span>

// Beside those of ui_messages.h, to the quote list and the reports.
enum GridMessage : int {
    UM_GRID_RESET = 2132,
    UM_GRID_WIDTHS_CHANGED = 2139,
    UM_GRID_SHOW_PACKED_LIST = 2228, // wParam: see UnpackListId
};

constexpr int kCategoryCount = kCategoryCodesWith8 + 1;

// Consecutive commands for consecutive lists.
struct ListRun {
    int firstCommand;
    int count;
    ListId first;
    std::optional<int> menuKind; // of the lists' names, for GetListEntries
};
// All but the stock groups.
std::span<const ListRun> ListRuns();

// Nothing for any other command, and for a group that does not exist.
std::optional<ListId> ListOfCommand(int command);
int CommandOfList(ListId list);
// The high word is 0 for a category, then 1 to 4 for a user sector, a region, an industry and a concept.
ListId UnpackListId(intptr_t packed);

QString GetListTitle(ListId list);

// What is left of a list that the settings remember.
ListId GetStartList(int kind, int argument);
// After the last category comes the first.
ListId GetNextCategory(ListId list, int step);

enum class DsTabs { Without, With };
// "分类", then those that the user has chosen.
std::vector<TabItem> GetStandardTabs(DsTabs dsTabs);
std::vector<TabItem> GetGroupTabs(int position);

// The one tab of a grid that a layout has made for one kind of list.
struct EmbeddedTab {
    TabItem tab;
    ListId list;
};
// Nothing for tab set 0, and for one that is not in use.
std::optional<EmbeddedTab> GetEmbeddedTab(int tabSet);
