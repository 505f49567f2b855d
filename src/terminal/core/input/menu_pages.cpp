#include "terminal/core/input/menu_pages.h"

#include "platform/gbk.h"
#include "terminal/core/caches/info_categories.h"
#include "terminal/core/formula/indicator_titles.h"
#include "terminal/core/settings/info_config.h"
#include "terminal/core/settings/user_settings.h"

namespace {

constexpr int kIndicatorRowWidth = 20;
constexpr int kInfoRowWidth = 70;

} // namespace

QStringList FillIndicatorMenuPage()
{
    QStringList rows = DescribeOftenUsedIndicators();
    for (QString& row : rows)
        row = LeftGbk(row, kIndicatorRowWidth);
    return rows;
}

QStringList FillInfoMenuPage()
{
    QStringList rows;
    for (const info_menu_entry& category : GetInfoCategories())
        rows << LeftGbk(category.caption, kInfoRowWidth);
    if (g_hasInfoHost)
        rows << "财经资讯树";
    if (g_hasWebInfo || !g_webPageLists.front().pages.empty())
        rows << "网站资讯";
    if (g_settings.externInfo)
        rows << "外挂资讯";
    return rows;
}
