#include "terminal/core/caches/info_categories.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"

namespace {

constexpr int kNameSize = 22;
constexpr int kPathSize = 40;
constexpr int kMaxNameWidth = 17;
constexpr size_t kEnoughCategories = 12;

} // namespace

std::vector<info_menu_entry> GetInfoCategories()
{
    std::vector<info_menu_entry> categories = g_infoMenu;
    categories.insert(categories.end(), g_serverCategories.begin(), g_serverCategories.end());
    return categories;
}

QString ServerCategoryPath()
{
    return UserPath("tmp/rxxm.cfg");
}

bool SetServerCategories(QByteArrayView list)
{
    ByteReader reader(list);
    const qsizetype count = reader.U16();
    ByteReader names = reader.Sub(count * kNameSize);
    ByteReader types = reader.Sub(count * qsizetype(sizeof(uint16_t)));
    ByteReader paths = reader.Sub(count * kPathSize);
    if (reader.Overran())
        return false;

    g_serverCategories.clear();
    while (!names.AtEnd()) {
        QString name = LeftGbk(names.Text(kNameSize), kMaxNameWidth);
        while (name.endsWith(u' '))
            name.chop(1);
        g_serverCategories.push_back({.caption = name, .type = types.U16(), .path = paths.Text(kPathSize)});
        if (g_infoMenu.size() + g_serverCategories.size() >= kEnoughCategories)
            break;
    }
    return true;
}

void LoadServerCategories()
{
    SetServerCategories(ReadFile(ServerCategoryPath()).value_or(QByteArray()));
}
