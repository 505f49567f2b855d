#include "terminal/core/settings/stock_groups.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"

#include <algorithm>

namespace {

// Missing keys have defaults, so only this keeps a damaged count from filling the memory.
constexpr int kMaxCount = 100;
constexpr int kMaxTextLength = 255;
constexpr char kUnknownName[] = "未知";

QString ReadText(const Profile& file, const QString& section, const QString& key, const QString& fallback = {})
{
    return LeftGbk(file.Text(section, key, fallback), kMaxTextLength);
}

int ReadCount(const Profile& file, const QString& section)
{
    return std::min(file.Int(section, "Num"), kMaxCount);
}

user_group ReadGroup(const Profile& file, const QString& section, int number)
{
    user_group group{.name = ReadText(file, "GROUP", Format("Name%02d", number), kUnknownName),
                     .attribute = file.Int(section, "GroupAttribute"),
                     .number = number,
                     .encrypted = file.Int(section, "BENCRYPTED") != 0,
                     .type = file.Int(section, "Type")};
    for (int item = 1, count = ReadCount(file, section); item <= count; ++item) {
        const QString name = ReadText(file, section, Format("Name%02d", item), kUnknownName);
        const QString title = ReadText(file, section, Format("Title%02d", item));
        group.items.push_back(
            {name, title.isEmpty() ? name : title, file.Int(section, Format("ItemAttribute%02d", item))});
    }
    return group;
}

// A parent comes into being with its first child, and takes that child's attribute.
int FindOrAddParent(const QString& name, int attribute)
{
    const auto found = std::ranges::find_if(
        g_stockGroups, [&name](const user_group& group) { return group.number == 0 && group.name == name; });
    const int position = int(found - g_stockGroups.begin());
    if (found == g_stockGroups.end())
        g_stockGroups.push_back({.name = name, .attribute = attribute});
    return position;
}

} // namespace

void LoadStockGroups()
{
    g_stockGroups.clear();
    if (!Profile(HomePath("connect.cfg")).Int("Other", "Vora"))
        return;

    const Profile file(UserPath(g_groupsFileName));
    for (int number = 1, count = ReadCount(file, "GROUP"); number <= count; ++number) {
        const QString section = Format("GROUP%02d", number);
        user_group group = ReadGroup(file, section, number);
        if (const QString parent = ReadText(file, section, "ParentName"); !parent.isEmpty()) {
            group.parent = FindOrAddParent(parent, group.attribute);
            g_stockGroups[group.parent].children.push_back(int(g_stockGroups.size()));
        }
        g_stockGroups.push_back(std::move(group));
    }
}

void SelectGroup(int position)
{
    for (int index = 0; user_group & group : g_stockGroups)
        group.isCurrent = index++ == position;
}
