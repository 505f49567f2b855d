// The list of the user's layouts, one for each file pad/<title>.sp.
#pragma once

#include <QString>

#include <optional>
#include <vector>

struct custom_layout_entry {
    static constexpr int kFirstItemId = 2000;

    QString fileTitle;
    QString displayName;
    QString shortName; // what is typed to open it: ".007"
    int itemId = 0;    // kFirstItemId + the position in the list
    int commandNumber = 0;
};

// By rising command number.
inline std::vector<custom_layout_entry> g_customLayouts;

QString CustomLayoutPath(const QString& fileTitle);

// At start-up, and after a layout was saved, renamed or deleted.
void LoadCustomLayouts();
// The position of the layout with exactly this name.
std::optional<int> FindCustomLayout(const QString& displayName);
// The lowest of 1-99 that no layout has; 0 when all are taken.
int NextFreeLayoutCmdNum();
// 7 gives "007". Empty when the number needs more room.
QString FormatThreeDigits(int number);
