#include "terminal/quote_session/startup.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/text.h"
#include "terminal/core/files/drawn_lines.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/name_index.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/settings/color_scheme.h"
#include "terminal/core/settings/column_files.h"
#include "terminal/core/settings/custom_layouts.h"
#include "terminal/core/settings/grid_tabs.h"
#include "terminal/core/settings/info_config.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/settings/stock_groups.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/login/connect_config.h"

namespace {

// dsmarket.dat of the installation: which additional markets to show, and in which groups.
void LoadDsMarketChoice()
{
    const Profile file(HomePath("dsmarket.dat"));
    g_dsListedMarkets.clear();
    const int count = std::min(file.Int("Market", "MarketNum"), kMaxDsMarkets);
    for (int number = 1; number <= count; ++number)
        g_dsListedMarkets.push_back({file.Int("Market", Format("Market%02d", number), 1),
                                     LeftGbk(file.Text("Market", Format("MarketName%02d", number)), 30)});

    g_dsMarketGroups.clear();
    for (int number = 1; number <= kMaxDsGroups; ++number) {
        DsMarketGroup group{file.Text("GUISet", Format("GUIMarket%02d", number)), {}};
        if (group.name.isEmpty())
            break;
        const QString markets = file.Text("GUISet", Format("GUIMarketSet%02d", number));
        for (const QString& market : SplitFields(markets, kMaxDsMarkets, u","))
            group.markets.push_back(ParseInt(market));
        g_dsMarketGroups.push_back(group);
    }
}

} // namespace

void SetUpDirectories(const QString& homeDirectory)
{
    g_homeDir = JoinPath(homeDirectory, {});
    const bool shared = Profile(ConnectConfigPath()).Int("Other", "ShareMode");
    const QString machine = shared ? GetAdapterMacAddress() : QString();
    g_userDir = HomePath(machine.isEmpty() ? "T0002" : machine) + '/';
    for (const char* folder : {"hq_cache", "cache", "zst_cache", "info_cache", "tmp", "blocknew", "pad", "export"})
        EnsureDirectory(UserPath(folder));
}

void LoadTerminalSettings()
{
    const Profile config(ConnectConfigPath());
    g_today = Clock::Today();
    g_enableClassXP = config.Int("Other", "EnableClassXP", 1);
    g_fulmStyle = config.Int("Other", "FulmStyle");

    LoadProgramSettings();
    LoadColumnFiles();
    LoadColorSchemes();
    g_activeColors = g_colorSchemes.Current();
    LoadBlockList();
    LoadInfoCompanies();
    LoadCustomLayouts();
    LoadWebPageLists();
    LoadDrawnLines();
    InitFormulaCalculator();

    CopyProxySettings(config, g_userDir);
    LoadConnectConfig();
    EnsureDirectory(g_dataDir);
    g_loginType = LoginType(g_settings.lastLoginType);
    g_useDsMarkets = g_connectConfig.hasDs && g_settings.useDs;
}

bool LoadMarketData()
{
    g_stockTable = std::make_unique<CStockTable>();
    if (!g_stockTable->LoadFromCache(g_offlineMode))
        return false;
    LoadDsMarketChoice();
    if (g_useDsMarkets && !g_stockTable->LoadDsCodes())
        DeleteDsCaches();

    g_stockNameIndex = {}; // of the old table; built anew at the first search
    LoadMyStocks();
    LoadGridTabs(true);
    LoadStockGroups();
    return true;
}
