#include "terminal/tools/commands.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/tools/best_indicator_dialog.h"
#include "terminal/tools/combined_select.h"
#include "terminal/tools/condition_select.h"
#include "terminal/tools/custom_select.h"
#include "terminal/tools/online_popularity.h"
#include "terminal/tools/param_test_dialog.h"
#include "terminal/tools/plugin_select.h"
#include "terminal/tools/smart_select.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/main_window.h"

#include <QApplication>

namespace {

// One window for each kind of formula.
class CConditionTestDlg : public CParamTestDlg {
public:
    explicit CConditionTestDlg(QWidget* parent) : CParamTestDlg(FORMULA_CONDITION, parent) {}
};
class CSystemTestDlg : public CParamTestDlg {
public:
    explicit CSystemTestDlg(QWidget* parent) : CParamTestDlg(FORMULA_SYSTEM, parent) {}
};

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
    commands.Add({.id = CMD_CONDITION_TEST,
                  .text = "条件选股测试",
                  .functions = {{FunctionGroup::Frame, 902}},
                  .action = {[] { ShowToolWindow<CConditionTestDlg>(); }}});
    commands.Add({.id = CMD_SYSTEM_TEST,
                  .text = "交易系统测试",
                  .functions = {{FunctionGroup::Frame, 903}},
                  .action = {[] { ShowToolWindow<CSystemTestDlg>(); }}});
    commands.Add({.id = CMD_BEST_INDICATOR,
                  .text = "探索最佳指标",
                  .functions = {{FunctionGroup::Frame, 904}},
                  .action = {[] { ShowToolWindow<CBestIndexDlg>(); }}});
    commands.Add({.id = CMD_COMBINED_SELECT,
                  .text = "综合选股",
                  .functions = {{FunctionGroup::Frame, 909}},
                  .action = {.run = [] { ShowToolWindow<CCombinedSelectDlg>(); },
                             .enabled = [] { return !IsOtherSelectionOpen(); }}});
    // The server counts the attention; offline there is nobody to ask.
    commands.Add({.id = CMD_ONLINE_POPULARITY,
                  .text = "在线人气",
                  .functions = {{FunctionGroup::Frame, 917}},
                  .action = {.run =
                                 [] {
                                     if (g_isOnline)
                                         ShowToolWindow<COnlinePopularityDlg>();
                                 },
                             .enabled = [] { return g_isOnline; }}});
}
