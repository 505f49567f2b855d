#include "terminal/core/settings/custom_layouts.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/input/function_shortcuts.h"

#include <algorithm>

namespace {

constexpr char kFolder[] = "pad/";
constexpr char kExtension[] = ".sp";
constexpr char kSection[] = "DEAFULTGP"; // so spelt in the files
constexpr int kMaxTitleLength = 14;
constexpr int kMaxNameLength = 37;
constexpr int kLastAutomaticNumber = 99;

bool IsNumberTaken(int number)
{
    return std::ranges::count(g_customLayouts, number, &custom_layout_entry::commandNumber) > 0;
}

bool OpensAFunction(const QString& typed)
{
    return std::ranges::count(FunctionShortcuts(), typed, &function_shortcut::key) > 0;
}

custom_layout_entry ReadLayout(const QString& fileTitle)
{
    const Profile file(CustomLayoutPath(fileTitle));
    const QString title = LeftGbk(fileTitle, kMaxTitleLength);
    const QString name = LeftGbk(file.Text(kSection, "Name"), kMaxNameLength);
    const QString wish = file.Text(kSection, "CmdNum");
    const int number = wish.isEmpty() || IsNumberTaken(ParseInt(wish)) ? NextFreeLayoutCmdNum() : ParseInt(wish);
    return {.fileTitle = title,
            .displayName = name.isEmpty() ? title : name,
            .shortName = '.' + FormatThreeDigits(number),
            .commandNumber = number};
}

} // namespace

QString CustomLayoutPath(const QString& fileTitle)
{
    return UserPath(kFolder + fileTitle + kExtension);
}

void LoadCustomLayouts()
{
    g_customLayouts.clear();
    for (const QString& fileName : ListFiles(UserPath(kFolder), QString("*") + kExtension)) {
        const custom_layout_entry layout = ReadLayout(fileName.chopped(qstrlen(kExtension)));
        if (!layout.fileTitle.isEmpty() && !OpensAFunction(layout.shortName))
            g_customLayouts.push_back(layout);
    }
    std::ranges::stable_sort(g_customLayouts, {}, &custom_layout_entry::commandNumber);
    for (int id = custom_layout_entry::kFirstItemId; custom_layout_entry & layout : g_customLayouts)
        layout.itemId = id++;
}

std::optional<int> FindCustomLayout(const QString& displayName)
{
    const auto found = std::ranges::find(g_customLayouts, displayName, &custom_layout_entry::displayName);
    return found == g_customLayouts.end() ? std::nullopt : std::optional(int(found - g_customLayouts.begin()));
}

int NextFreeLayoutCmdNum()
{
    for (int number = 1; number <= kLastAutomaticNumber; ++number) {
        if (!IsNumberTaken(number))
            return number;
    }
    return 0;
}

QString FormatThreeDigits(int number)
{
    const QString digits = Format("%03d", number);
    return digits.size() == 3 ? digits : QString();
}
