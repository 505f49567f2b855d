#include "terminal/app/frame/main_menu.h"

#include "terminal/app/app_commands.h"
#include "terminal/app/dialogs/help.h"
#include "terminal/controls/bars/web_page_menus.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/kline/commands.h"
#include "terminal/quote_units/commands.h"
#include "terminal/quote_units/rankings/zh_sort_dialog.h"
#include "terminal/tools/commands.h"
#include "terminal/views/commands.h"

#include <QMenuBar>

namespace {

constexpr int kLine = kMenuSeparator;

// clang-format off
const MenuItems kSystemMenu = {
    CMD_CONNECT_SERVER, CMD_DISCONNECT_SERVER, CMD_COMM_SETTINGS, CMD_SPEED_TEST, CMD_TRAFFIC_STATISTICS, kLine,
    {"用户信息", {CMD_REGISTER_USER, CMD_CHANGE_USER_PASSWORD, CMD_DELETE_USER}}, kLine,
    CMD_DOWNLOAD_DATA, CMD_UPDATE_PACKAGES, CMD_EXPORT_DATA, CMD_UPGRADE, kLine,
    CMD_PRINT, CMD_PRINT_PREVIEW, kLine,
    CMD_EXIT,
};

const MenuItems kFunctionMenu = {
    CMD_QUOTE_LIST, {"", AnalysisPageMenu()}, kLine,
    {"", CustomLayoutMenu()}, kLine,
    CMD_CONDITION_SELECT, CMD_CUSTOM_SELECT, CMD_SMART_SELECT, CMD_PLUGIN_SELECT, CMD_COMBINED_SELECT, kLine,
    CMD_CONDITION_TEST, CMD_SYSTEM_TEST, CMD_BEST_INDICATOR, kLine,
    CMD_FORMULA_MANAGER, CMD_ONLINE_POPULARITY, kLine,
    {"预警系统", {CMD_RADAR_SWITCH, CMD_RADAR_SETTINGS, CMD_RADAR_LIST, kLine,
                  CMD_WARN_SWITCH, CMD_WARN_SETTINGS, CMD_WARN_LIST, CMD_PRICE_WARNING, kLine,
                  CMD_SERVER_WARN_SETTINGS, CMD_SERVER_WARN_LIST}},
    CMD_EXTENSION_MODULES,
};

const MenuItems kQuoteMenu = {
    CMD_OWN_STOCKS, CMD_CONDITION_STOCKS,
    {"分类股票", {MenuRange(CMD_FIRST_CATEGORY, kCategoryOwnStocks), CMD_THIRD_BOARD, CMD_SPECIAL_CODES}},
    kLine,
    CMD_PERIOD_RANKING, CMD_INTERVAL_REPORTS, {"综合排名", RankingMenu()}, kLine,
    CMD_AUTO_PAGE, CMD_PAGE_BACK, CMD_PAGE_FORWARD, CMD_REFRESH_QUOTES,
};

const MenuItems kAnalysisMenu = {
    {"", KLineMenu()}, kLine,
    {"", IntradayMenu()}, kLine,
    CMD_ADD_OVERLAY, CMD_REMOVE_OVERLAYS, kLine,
    CMD_RANGE_STATISTICS, CMD_INTRADAY_STATISTICS, CMD_DRAWING_TOOLS, kLine,
    CMD_REPLAY, CMD_LINK_CURSORS, CMD_TOGGLE_SIDE_COLUMN, CMD_DEEP_QUOTES,
};

const MenuItems kInformationMenu = {
    CMD_COMPANY_INFO, CMD_NEWS_MENU, CMD_INFO_MINES, CMD_DIARY, CMD_CAPITAL_CHANGES, CMD_RATINGS, CMD_RELATED_STOCKS, kLine,
    CMD_FUNDAMENTALS, CMD_SHARE_REFORM, CMD_URGENT_NOTICE, CMD_WEB_INFO, CMD_NEWS_SITE, CMD_TREND_STRIP, kLine,
    CMD_CJZX, CMD_CJZX_TITLES, CMD_RECENT_SEARCHES,
};

const MenuItems kTradingMenu = {
    CMD_TRADE, CMD_ORDER_STOCK, CMD_CANCEL_ORDERS, kLine,
    {"闪电买入", {MenuRange(CMD_FIRST_FLASH_BUY, kPriceLevelCount)}},
    {"闪电卖出", {MenuRange(CMD_FIRST_FLASH_SELL, kPriceLevelCount)}},
    {"普通买入", {MenuRange(CMD_FIRST_PAGE_BUY, kPriceLevelCount)}},
    {"普通卖出", {MenuRange(CMD_FIRST_PAGE_SELL, kPriceLevelCount)}},
};

const MenuItems kToolMenu = {
    CMD_ADD_TO_SECTOR, CMD_REMOVE_FROM_SECTOR, CMD_STOCK_SECTORS, CMD_BATCH_OPERATIONS, kLine,
    CMD_EDIT_SECTORS, CMD_SET_OPERATIONS, CMD_MANAGE_MARKS, CMD_CLIPBOARD_MONITOR, kLine,
    CMD_OPTIONS,
};

const MenuItems kViewMenu = {
    CMD_SHOW_TOOLBAR, CMD_SHOW_STATUS_BAR, CMD_SHOW_TICKER, CMD_SHOW_TREE_BAR, CMD_SHOW_ASSIST_BAR, kLine,
    CMD_FULL_SCREEN, kLine,
    CMD_GO_BACK, CMD_NEXT_VIEW, CMD_CLOSE_VIEW,
};

const MenuItems kHelpMenu = {
    CMD_HELP, CMD_HELP_SITE, kLine,
    CMD_VISIT_WEBSITE, CMD_FORUM, CMD_CONTACT_SITE, kLine,
    CMD_ABOUT,
};
// clang-format on

bool OffersAnything(const MenuItem& item)
{
    return g_commands.Find(item.id) || std::ranges::any_of(item.items, OffersAnything);
}

} // namespace

const MenuItems& MainMenu()
{
    static const MenuItems menu = {
        {"系统(&S)", kSystemMenu},   {"功能(&F)", kFunctionMenu},    {"报价(&Q)", kQuoteMenu},
        {"分析(&A)", kAnalysisMenu}, {"资讯(&I)", kInformationMenu}, {"交易(&W)", kTradingMenu},
        {"工具(&T)", kToolMenu},     {"查看(&V)", kViewMenu},        {"帮助(&H)", kHelpMenu},
    };
    return menu;
}

const MenuItems& InformationMenu()
{
    return kInformationMenu;
}

void BuildMenuBar(QMenuBar& bar)
{
    for (const MenuItem& item : MainMenu()) {
        if (!OffersAnything(item))
            continue;
        QMenu* menu = bar.addMenu(item.title);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &item] {
            qDeleteAll(menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
            menu->clear();
            FillMenu(*menu, item.items);
        });
    }
    InsertWebPageMenus(bar, bar.actions().back(), [](const web_page& page) { OpenConfiguredPage(page.url); });
}
