#include "terminal/indicators/commands.h"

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
                  .action = {[] { CFormulaManagerDlg(g_mainWindow).exec(); }}});
}
