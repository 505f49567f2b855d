#include "terminal/core/settings/grid_tabs.h"

#include "platform/files.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/securities/ds_markets.h"
#include "terminal/core/settings/block_list.h"

#include <algorithm>

namespace {

using Tab = grid_tab_entry;

QString TabFilePath()
{
    return UserPath("hqtab.dat");
}

Tab ListTab(const QString& caption, int command, int listKind)
{
    Tab tab{.command = command, .listKind = listKind};
    tab.caption = caption;
    return tab;
}

Tab MenuTab(const QString& caption, int menuKind)
{
    Tab tab{.command = Tab::kOpenMenu, .menuKind = menuKind, .opensMenu = true};
    tab.caption = caption;
    return tab;
}

Tab DsGroupTab(const DsMarketGroup& group, int position)
{
    const int market = group.markets.size() == 1 ? FindDsMarketIndex(group.markets.front()) : -1;
    Tab tab = market >= 0 ? ListTab(group.name, Tab::kFirstDsMarket + market, position)
                          : MenuTab(group.name, Tab::kFirstDsGroupMenu - position);
    tab.kind = GridTabKind::AdditionalMarket;
    tab.listKind = position;
    return tab;
}

std::vector<Tab> WithoutDsTabs(std::vector<Tab> tabs)
{
    std::erase_if(tabs, [](const Tab& tab) { return tab.kind == GridTabKind::AdditionalMarket; });
    return tabs;
}

int CommandOfBlock(const QString& name)
{
    const auto block = std::ranges::find_if(g_userBlocks, [&name](const block_cfg_entry& entry) {
        return name.compare(entry.name.Text(), Qt::CaseInsensitive) == 0;
    });
    return block == g_userBlocks.end() ? Tab::kMissingUserBlock
                                       : Tab::kFirstUserBlock + int(block - g_userBlocks.begin());
}

void RelinkInMemory()
{
    for (Tab& tab : g_gridTabs) {
        if (tab.command >= Tab::kFirstUserBlock && tab.command <= Tab::kMissingUserBlock)
            tab.command = CommandOfBlock(tab.caption.Text());
    }
}

// The tabs in memory stay as the file has them when it cannot take the new ones.
bool SaveOrKeep(const std::vector<Tab>& before)
{
    if (SaveGridTabs())
        return true;
    g_gridTabs = before;
    return false;
}

} // namespace

std::vector<grid_tab_entry> GetDefaultGridTabs()
{
    return {
        ListTab("Ａ股", 32851, 6),
        ListTab("中小", 32857, 12),
        ListTab("Ｂ股", 32852, 7),
        ListTab("权证", 32858, 13),
        ListTab("基金", 32854, 9),
        ListTab("三板", 32861, 16),
        ListTab("自选", 32859, 14),
        MenuTab("地区", Tab::kRegionMenu),
        MenuTab("行业", Tab::kIndustryMenu),
        MenuTab("概念", Tab::kConceptMenu),
        MenuTab("自定", Tab::kUserBlockMenu),
    };
}

void LoadGridTabs(bool withAdditionalMarkets)
{
    const auto bytes = ReadFile(TabFilePath());
    g_gridTabs = bytes ? WithoutDsTabs(ParseRecords<Tab>(*bytes)) : GetDefaultGridTabs();
    if (!withAdditionalMarkets || !Profile(HomePath("connect.cfg")).Int("Other", "HasDS"))
        return;
    for (int position = 0; const DsMarketGroup& group : g_dsMarketGroups)
        g_gridTabs.push_back(DsGroupTab(group, position++));
}

bool SaveGridTabs()
{
    return SaveRecords(TabFilePath(), WithoutDsTabs(g_gridTabs));
}

bool RelinkBlockTabs()
{
    const std::vector<Tab> before = g_gridTabs;
    RelinkInMemory();
    return SaveOrKeep(before);
}

bool RenameBlockTab(int block, const QString& caption)
{
    const std::vector<Tab> before = g_gridTabs;
    for (Tab& tab : g_gridTabs) {
        if (tab.command == Tab::kFirstUserBlock + block)
            tab.caption = caption;
    }
    RelinkInMemory();
    return SaveOrKeep(before);
}
