#include "terminal/indicators/commands.h"

#include "terminal/core/common/program_state.h"
#include "terminal/indicators/formula_manager.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/main_window.h"

void RegisterIndicatorCommands(CommandRegistry& commands)
{
    commands.Add({.id = CMD_FORMULA_MANAGER,
                  .text = "公式管理器",
                  .key = QKeySequence("Ctrl+F"),
                  .icon = "formula",
                  .functions = {{FunctionGroup::Frame, 901}},
                  .action = {.run = [] { CFormulaManagerDlg(g_mainWindow).exec(); },
                             // Not while a tool's calculation uses the formulas.
                             .enabled = [] { return g_calcBusy == 0; }}});
}
