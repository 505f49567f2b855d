#include "trading/session/library_lifetime.h"

#include "trading/session/files/trade_log.h"
#include "trading/session/line_keeper.h"
#include "trading/session/sealed_password.h"
#include "trading/session/settings/branch_config.h"
#include "trading/session/settings/host_list.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"
#include "trading/session/window_link.h"

bool InitTradeEnvironment(const host_environment& host)
{
    KeepSessionLines();
    // Their sealed passwords would not survive the new key.
    CloseAllSessions();
    ResetTradeSettings();
    g_tradeHosts = {};
    if (!SetTradeEnvironment(host))
        return false;
    SeedMemoryCipher();
    return true;
}

void PrepareTradeLogin()
{
    CloseAllSessions();
    if (!g_tradeWindow)
        InitTradingOptions();
    WriteTradeLog("--->>>>> 系统正常启动!\r\n");
    g_exitedFlag = false;
    g_branchConfig = ReadEmbwtLists(BranchConfigPath());
}

void UninitTradeEnvironment()
{
    WriteTradeLog("---<<<<< 系统正常关闭!\r\n");
    CloseAllSessions();
    g_resourceLibrary.clear();
}
