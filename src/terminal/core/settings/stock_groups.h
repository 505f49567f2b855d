// The optional stock groups of vora.cfg. The quote list shows group n as list kind 100 + n.
#pragma once

#include <QString>

#include <vector>

// One of a group's sub-lists.
struct user_group_item {
    QString name;
    QString title;
    int attribute = 0;
};

struct user_group {
    static constexpr int kTextType = 1; // has no data rows

    QString name;
    int attribute = 0; // a mark number, which colours its tab
    int parent = -1;   // positions in g_stockGroups
    std::vector<int> children;
    std::vector<user_group_item> items;
    int number = 0; // in the file, from 1; 0 for a parent that only its children name
    bool encrypted = false;
    int type = 0;

    // Kept here for the quote list.
    int currentItem = 0;
    int stripTab = -1;
    bool isCurrent = false;
};

inline std::vector<user_group> g_stockGroups;
inline QString g_groupsFileName = "vora.cfg";

// Leaves none unless connect.cfg switches the groups on.
void LoadStockGroups();
// -1 leaves no group current.
void SelectGroup(int position);

inline bool IsCurrentGroup(int position)
{
    return position >= 0 && position < std::ssize(g_stockGroups) && g_stockGroups[position].isCurrent;
}
