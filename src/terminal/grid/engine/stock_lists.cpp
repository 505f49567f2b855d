#include "terminal/grid/engine/stock_lists.h"

#include "libs/skin/colors.h"
#include "terminal/core/securities/ds_markets.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/settings/grid_tabs.h"
#include "terminal/core/settings/stock_groups.h"
#include "terminal/workspace/command_ids.h"

namespace {

using Tab = grid_tab_entry;

constexpr int kRangeSize = 100;
constexpr int kItemsPerGroup = 18;
constexpr int kFirstGroupTabCommand = 7201;
constexpr int kLastGroupTabCommand = 9000;
constexpr int kLastGroupItemCommand = 18000;
constexpr int kFirstDsTabSet = 32;
constexpr QColor kDsTabColor(255, 0, 0);

constexpr ListRun kListRuns[] = {
    {CMD_FIRST_CATEGORY, kCategoryCount, {kCategoryShA}, kCategoryMenu},
    {Tab::kFirstDsMarket, kCategoryLastDsMarket - kCategoryFirstDsMarket + 1, {kCategoryFirstDsMarket}, {}},
    {Tab::kFirstUserBlock, kRangeSize, ListId::Sector(kRangeUserSectors), Tab::kUserBlockMenu},
    {CMD_FIRST_REGION, 32, ListId::Sector(kRangeRegions), Tab::kRegionMenu},
    {CMD_FIRST_INDUSTRY, 52, ListId::Sector(kRangeIndustries), Tab::kIndustryMenu},
    {CMD_FIRST_CONCEPT, kRangeSize, ListId::Sector(kRangeConcepts), Tab::kConceptMenu},
    {CMD_FIRST_COMBINATION, kRangeSize, ListId::Sector(kRangeCombinations), kCombinationMenu},
};

struct TabSet {
    int number;
    const char* caption;
    ListId list;
};

constexpr TabSet kTabSets[] = {
    {1, "Ａ股", {kCategoryAShares}},
    {2, "Ｂ股", {kCategoryBShares}},
    {3, "权证", {kCategoryWarrants}},
    {4, "债券", {kCategoryBonds}},
    {5, "基金", {kCategoryFunds}},
    {6, "三板", {kCategoryThirdBoard}},
    {7, "组合", {kCategoryCodesWith8}},
    {8, "自选", {kCategoryOwnStocks}},
    {9, "地区", ListId::Sector(kRangeRegions)},
    {10, "行业", ListId::Sector(kRangeIndustries)},
    {11, "概念", ListId::Sector(kRangeConcepts)},
    {12, "组合", ListId::Sector(kRangeCombinations)},
    {13, "自定", ListId::Sector(kRangeUserSectors)},
    {17, "沪Ａ", {kCategoryShA}},
    {18, "深Ａ", {kCategorySzA}},
    {19, "中小", {kCategorySmeBoard}},
};

int PositionIn(const ListRun& run, ListId list)
{
    return list.IsSector() ? list.argument - run.first.argument : list.kind - run.first.kind;
}

const ListRun* RunOf(ListId list)
{
    const auto* run = std::ranges::find_if(kListRuns, [list](const ListRun& run) {
        const int position = PositionIn(run, list);
        return run.first.IsSector() == list.IsSector() && position >= 0 && position < run.count;
    });
    return run == std::end(kListRuns) ? nullptr : run;
}

std::optional<ListId> GroupList(int position, std::optional<int> item)
{
    if (position >= std::ssize(g_stockGroups))
        return {};
    return ListId::Group(position, item.value_or(g_stockGroups[position].currentItem));
}

std::optional<ListId> GroupItemList(int number)
{
    return GroupList(number / kItemsPerGroup, number % kItemsPerGroup);
}

TabItem ListTab(const QString& caption, int command, const QColor& color = {})
{
    return {.text = caption, .command = command, .repeats = true, .color = color};
}

TabItem MenuTab(const QString& caption, int menuKind, const QColor& color = {})
{
    return {.text = caption, .menu = ListMenu(menuKind), .color = color};
}

std::optional<EmbeddedTab> GetDsGroupTab(int position)
{
    const int menuKind = Tab::kFirstDsGroupMenu - position;
    const std::vector<ListEntry> markets =
        position < kMaxDsGroups ? GetListEntries(menuKind) : std::vector<ListEntry>();
    const auto list = markets.empty() ? std::nullopt : ListOfCommand(markets.front().command);
    if (!list)
        return {};
    const QString& caption = g_dsMarketGroups[position].name;
    return EmbeddedTab{markets.size() > 1 ? MenuTab(caption, menuKind, kDsTabColor)
                                          : ListTab(caption, markets.front().command, kDsTabColor),
                       *list};
}

} // namespace

std::span<const ListRun> ListRuns()
{
    return kListRuns;
}

std::optional<ListId> ListOfCommand(int command)
{
    for (const ListRun& run : kListRuns)
        if (const int position = command - run.firstCommand; position >= 0 && position < run.count)
            return run.first.IsSector() ? ListId::Sector(run.first.argument + position)
                                        : ListId{run.first.kind + position};
    if (command >= CMD_FIRST_STOCK_GROUP && command < kFirstGroupTabCommand)
        return GroupList(command - CMD_FIRST_STOCK_GROUP, {});
    if (command >= kFirstGroupTabCommand && command <= kLastGroupTabCommand)
        return GroupItemList(command - kFirstGroupTabCommand);
    if (command >= CMD_FIRST_GROUP_ITEM && command < kLastGroupItemCommand)
        return GroupItemList(command - CMD_FIRST_GROUP_ITEM);
    return {};
}

int CommandOfList(ListId list)
{
    if (list.IsGroup())
        return kFirstGroupTabCommand + list.GroupPosition() * kItemsPerGroup + list.argument;
    const ListRun* run = RunOf(list);
    return run ? run->firstCommand + PositionIn(*run, list) : 0;
}

ListId UnpackListId(intptr_t packed)
{
    constexpr RangeBase kBases[] = {kRangeUserSectors, kRangeRegions, kRangeIndustries, kRangeConcepts};
    const int low = uint16_t(packed);
    const auto high = int(std::clamp<intptr_t>(packed >> 16, 0, std::ssize(kBases)));
    return high == 0 ? ListId{low} : ListId::Sector(kBases[high - 1] + low);
}

QString GetListTitle(ListId list)
{
    if (list.IsGroup())
        return list.GroupPosition() < std::ssize(g_stockGroups) ? g_stockGroups[list.GroupPosition()].name : QString();
    if (list.IsDsMarket())
        return list.DsPosition() < std::ssize(g_dsMarkets) ? g_dsMarkets[list.DsPosition()].name.Text() : QString();
    const ListRun* run = RunOf(list);
    const std::vector<ListEntry> entries = run ? GetListEntries(*run->menuKind) : std::vector<ListEntry>();
    return run && PositionIn(*run, list) < std::ssize(entries) ? entries[PositionIn(*run, list)].text : QString();
}

ListId GetStartList(int kind, int argument)
{
    if (kind != kNoCategory)
        return RunOf({kind}) && (kind < kCategoryFirstDsMarket || g_useDsMarkets) ? ListId{kind} : ListId();
    argument = std::max(argument, 0);
    const int base = std::min<int>(argument - argument % kRangeSize, kRangeCombinations);
    const int count = int(GetListEntries(*RunOf(ListId::Sector(base))->menuKind).size());
    return count == 0 ? ListId() : ListId::Sector(std::min(argument, base + count - 1));
}

ListId GetNextCategory(ListId list, int step)
{
    return {list.IsSector() ? kCategoryShA : (list.kind + step + kCategoryCount) % kCategoryCount};
}

std::vector<TabItem> GetStandardTabs(DsTabs dsTabs)
{
    std::vector<TabItem> tabs = {MenuTab("分类", kCategoryMenu)};
    for (const Tab& entry : g_gridTabs) {
        const bool isDs = entry.kind == GridTabKind::AdditionalMarket;
        if (isDs && (dsTabs == DsTabs::Without || !g_useDsMarkets))
            continue;
        QString caption = entry.caption.Text();
        if (caption.size() > 2 && caption.endsWith("板块"))
            caption.chop(2);
        const QColor color = isDs ? kDsTabColor : QColor();
        tabs.push_back(entry.opensMenu ? MenuTab(caption, entry.menuKind, color)
                                       : ListTab(caption, entry.command, color));
    }
    return tabs;
}

std::vector<TabItem> GetGroupTabs(int position)
{
    constexpr int kFewestForTabs = 2;
    constexpr int kFewestForMenu = 6;
    const int count = position < std::ssize(g_stockGroups) ? int(g_stockGroups[position].items.size()) : 0;
    std::vector<TabItem> tabs;
    if (count >= kFewestForMenu)
        tabs.push_back(MenuTab("分类", kFirstGroupItemsMenu - position));
    for (int i = 0; i < count && count >= kFewestForTabs; ++i) {
        const user_group_item& item = g_stockGroups[position].items[i];
        const auto color = GetMarkColor(item.attribute);
        tabs.push_back(
            ListTab(item.name, CommandOfList(ListId::Group(position, i)), color ? FromColorRef(*color) : QColor()));
    }
    return tabs;
}

std::optional<EmbeddedTab> GetEmbeddedTab(int tabSet)
{
    if (tabSet >= kFirstDsTabSet)
        return g_useDsMarkets ? GetDsGroupTab(tabSet - kFirstDsTabSet) : std::nullopt;
    const auto* set = std::ranges::find(kTabSets, tabSet, &TabSet::number);
    if (set == std::end(kTabSets))
        return {};
    return EmbeddedTab{set->list.IsSector() ? MenuTab(set->caption, *RunOf(set->list)->menuKind)
                                            : ListTab(set->caption, CommandOfList(set->list)),
                       set->list};
}
