#include "terminal/app/features.h"

#include "libs/info_client/info_content.h"
#include "terminal/app/options/system_options.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/input/function_shortcuts.h"
#include "terminal/core/settings/scheme_handover.h"
#include "terminal/grid/commands.h"
#include "terminal/grid/reports/report_commands.h"
#include "terminal/indicators/commands.h"
#include "terminal/info/commands.h"
#include "terminal/kline/commands.h"
#include "terminal/login/commands.h"
#include "terminal/quote_session/hosts/host_lists.h"
#include "terminal/quote_units/commands.h"
#include "terminal/sectors/commands.h"
#include "terminal/tools/commands.h"
#include "terminal/transfer/commands.h"
#include "terminal/units/charts/chart_unit.h"
#include "terminal/views/commands.h"
#include "terminal/warnings/commands.h"
#include "terminal/workspace/assist_pages.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/option_pages.h"

namespace {

// In the order of the layers.
// clang-format off
constexpr void (*kFeatures[])(CommandRegistry&) = {
    RegisterChartCommands,
    RegisterIndicatorCommands,
    RegisterSectorCommands,
    RegisterWarningCommands,
    RegisterTransferCommands,
    RegisterGridCommands,
    RegisterReportCommands,
    RegisterQuoteUnitCommands,
    RegisterKLineCommands,
    RegisterViewCommands,
    RegisterToolCommands,
    RegisterInfoCommands,
    RegisterLoginCommands,
};
// clang-format on

// It is connected for as long as the quote server is, from the first login on, before any view or page asks it.
void StartInformationClient()
{
    INFO_Init(g_homeDir);
    g_infoSchemeEntry = INFO_Scheme;
    QObject::connect(&FrameEvents::Instance(), &FrameEvents::ConnectionChanged, [] {
        const host_entry host = g_infoHosts.Primary();
        INFO_SetHost(host.address, host.port, g_userDir + "info_cache/client/");
        if (g_isOnline)
            INFO_Connect();
        else
            INFO_DisConnect();
    });
}

} // namespace

void RegisterFeatures()
{
    StartInformationClient();
    for (const auto registerFeature : kFeatures)
        registerFeature(g_commands);
    AddSystemOptionPages();
    FillIndicatorShortcuts();
    ApplySchemeToModules();
}

void ForgetFeatures()
{
    INFO_DisConnect();
    INFO_SetHost({}, 0, {});
    g_infoSchemeEntry = g_hexoltSchemeEntry = nullptr;
    g_commands.Clear();
    g_optionPages.clear();
    g_assistPages.clear();
    g_frameMessageHandlers.clear();
    FrameEvents::Instance().disconnect();
}
