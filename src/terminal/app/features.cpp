#include "terminal/app/features.h"

#include "terminal/app/options/system_options.h"
#include "terminal/core/input/function_shortcuts.h"
#include "terminal/kline/commands.h"
#include "terminal/login/commands.h"
#include "terminal/units/charts/chart_unit.h"
#include "terminal/views/commands.h"
#include "terminal/warnings/commands.h"
#include "terminal/workspace/assist_pages.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/option_pages.h"

namespace {

// In the order of the layers.
constexpr void (*kFeatures[])(CommandRegistry&) = {
    RegisterChartCommands, RegisterWarningCommands, RegisterKLineCommands, RegisterViewCommands, RegisterLoginCommands,
};

} // namespace

void RegisterFeatures()
{
    for (const auto registerFeature : kFeatures)
        registerFeature(g_commands);
    AddSystemOptionPages();
    FillIndicatorShortcuts();
}

void ForgetFeatures()
{
    g_commands.Clear();
    g_optionPages.clear();
    g_assistPages.clear();
    g_frameMessageHandlers.clear();
    FrameEvents::Instance().disconnect();
}
