#include "terminal/app/frame/toolbar_sets.h"

#include "terminal/app/app_commands.h"
#include "terminal/info/news_view.h"
#include "terminal/info/txt_view.h"
#include "terminal/info/web_view.h"
#include "terminal/kline/commands.h"
#include "terminal/workspace/terminal_view.h"

namespace {

constexpr int kLine = kMenuSeparator;

// clang-format off
const MenuItems kLeadingButtons = {
    CMD_GO_BACK, CMD_PAGE_BACK, CMD_PAGE_FORWARD, kLine,
    CMD_QUOTE_LIST, CMD_OWN_STOCKS, CMD_SHOW_INTRADAY, CMD_SHOW_KLINE, CMD_MULTI_STOCK,
};

const MenuItems kTrailingButtons = {
    CMD_RADAR_LIST, CMD_WARN_LIST, CMD_FORMULA_MANAGER, CMD_TRADE, kLine,
    CMD_SHOW_TREE_BAR, CMD_FULL_SCREEN, CMD_OPTIONS,
};

MenuItems ButtonsOfSet(ToolbarSet set)
{
    switch (set) {
    case ToolbarSet::QuoteList:
        return {CMD_ADD_TO_SECTOR, CMD_AUTO_PAGE, CMD_EXPORT_DATA};
    case ToolbarSet::Intraday:
        return {CMD_ADD_TO_SECTOR, CMD_ADD_OVERLAY, CMD_INTRADAY_STATISTICS};
    case ToolbarSet::KLine:
        return {{"周期", {MenuRange(CMD_FIRST_PERIOD, kPeriodCount)}},
                {"复权", {MenuRange(CMD_FIRST_ADJUSTMENT, std::size(kAdjustments))}},
                CMD_ADD_TO_SECTOR, CMD_CHOOSE_INDICATOR, CMD_ADD_OVERLAY, CMD_RANGE_STATISTICS, CMD_DRAWING_TOOLS};
    case ToolbarSet::CustomLayout:
        return {CMD_ADD_TO_SECTOR};
    case ToolbarSet::SectorReport:
    case ToolbarSet::HistoryReport:
    case ToolbarSet::StrengthReport:
    case ToolbarSet::IntervalReport:
        return {CMD_EXPORT_DATA};
    case ToolbarSet::CompanyInfo:
        return {CMD_COMPANY_INFO, CMD_CAPITAL_CHANGES, CMD_ADD_TO_SECTOR, CMD_TEXT_SEARCH};
    case ToolbarSet::News:
        return {CMD_TEXT_SEARCH, CMD_SEARCH_RESULTS, CMD_FULL_WINDOW_TEXT};
    case ToolbarSet::Web:
        return {CMD_WEB_BACK, CMD_WEB_FORWARD, CMD_WEB_STOP, CMD_WEB_REFRESH};
    default:
        return {};
    }
}
// clang-format on

} // namespace

MenuItems ToolbarItems(ToolbarSet set)
{
    return {{"", kLeadingButtons}, kLine, {"", ButtonsOfSet(set)}, kLine, {"", kTrailingButtons}};
}

ToolbarSet FirstToolbarSet(const QString& viewType)
{
    static const std::map<QString, ToolbarSet> sets = {
        {kGridView, ToolbarSet::QuoteList},    {kComView, ToolbarSet::Intraday},
        {kCom2View, ToolbarSet::CustomLayout}, {kHisView, ToolbarSet::SectorReport},
        {kTxtView, ToolbarSet::CompanyInfo},   {kNewsView, ToolbarSet::News}};
    const auto found = sets.find(viewType);
    return found == sets.end() ? ToolbarSet::Plain : found->second;
}
