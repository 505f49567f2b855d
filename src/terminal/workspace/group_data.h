// The files of the stock groups: who may read them, their update, and their sections.
#pragma once

#include "terminal/core/settings/stock_groups.h"

#include <QStringList>

#include <optional>

// The largest user level that may see the groups' data, in an edition that has the gate.
inline int g_groupDataLevel = 9;
// The data packages have been updated since the login.
inline bool g_packagesUpdated = false;
// Set while CMD_UPDATE_PACKAGES runs for the sake of the groups.
inline bool g_updateAskedByGroups = false;

struct group_selection {
    int group = -1; // a position in g_stockGroups
    int item = 0;
    int row = 1; // from 1
};
// As the wParam of UM_GRID_SHOW_SECTOR, has the quote list show g_groupSelection.
constexpr int kShowGroupSelection = -3;
inline group_selection g_groupSelection;

// Checks the user's right, and has the files updated if that is still to do. May open a dialog.
bool PrepareGroupData(bool explain);

struct GroupSection {
    int firstLine = 0; // its number in the file, from 1
    QStringList lines;
};
// One for each sub-list, of the group's data or, for a text group, its text. None without the file, and none, after
// telling the user, when it cannot be deciphered.
std::vector<GroupSection> ReadGroupSections(const user_group& group);
