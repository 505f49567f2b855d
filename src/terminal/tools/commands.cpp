#include "terminal/tools/commands.h"

#include "terminal/core/formula/calculator.h"
#include "terminal/tools/combined_select.h"
#include "terminal/tools/condition_select.h"
#include "terminal/tools/custom_select.h"
#include "terminal/tools/plugin_select.h"
#include "terminal/tools/smart_select.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/main_window.h"

#include <QApplication>

namespace {

// The scan comes first; a dialog that is open only comes to the front.
void OpenSmartSelection()
{
    if (g_patternEngine)
        return void(ShowToolWindow<CSmartSelectDlg>(std::unique_ptr<CPatternEngine>()));
    auto engine = std::make_unique<CPatternEngine>(g_calculator);
    if (engine->ScanMarket(g_mainWindow))
        ShowToolWindow<CSmartSelectDlg>(std::move(engine));
}

// The combined selection is not offered while another selection over the market is open.
bool IsOtherSelectionOpen()
{
    return std::ranges::any_of(QApplication::topLevelWidgets(), [](const QWidget* window) {
        return window->isVisible() &&
               (dynamic_cast<const CConditionSelectDlg*>(window) || dynamic_cast<const CSmartSelectDlg*>(window) ||
                dynamic_cast<const CPluginSelectDlg*>(window));
    });
}

} // namespace

void RegisterToolCommands(CommandRegistry& commands)
{
    commands.Add({.id = CMD_CONDITION_SELECT,
                  .text = "条件选股",
                  .key = QKeySequence("Ctrl+T"),
                  .functions = {{FunctionGroup::Frame, 905}},
                  .action = {[] { ShowToolWindow<CConditionSelectDlg>(); }}});
    commands.Add({.id = CMD_CUSTOM_SELECT,
                  .text = "定制选股",
                  .functions = {{FunctionGroup::Frame, 906}},
                  .action = {[] { ShowToolWindow<CCustomSelectDlg>(); }}});
    commands.Add({.id = CMD_PLUGIN_SELECT,
                  .text = "插件选股",
                  .functions = {{FunctionGroup::Frame, 908}},
                  .action = {[] { ShowToolWindow<CPluginSelectDlg>(); }}});
    commands.Add({.id = CMD_SMART_SELECT,
                  .text = "智能选股",
                  .functions = {{FunctionGroup::Frame, 907}},
                  .action = {OpenSmartSelection}});
    commands.Add({.id = CMD_COMBINED_SELECT,
                  .text = "综合选股",
                  .functions = {{FunctionGroup::Frame, 909}},
                  .action = {.run = [] { ShowToolWindow<CCombinedSelectDlg>(); },
                             .enabled = [] { return !IsOtherSelectionOpen(); }}});
}
