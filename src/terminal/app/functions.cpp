#include "terminal/app/functions.h"

#include "terminal/controls/spirit/keyboard_spirit.h"
#include "terminal/controls/spirit/spirit_entries.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/settings/grid_tabs.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

namespace {

constexpr char kNotNow[] = "当前不能使用此功能!";

bool RunInViewOfGroup(FunctionCode function)
{
    switch (function.group) {
    case FunctionGroup::QuoteList: return SendToView(kGridView, UM_EXEC_FUNCTION, function.code);
    default: return false;
    }
}

void ShowDsMarket(int position)
{
    if (ShowViewByType(kGridView))
        g_commands.Run(grid_tab_entry::kFirstDsMarket + position);
}

} // namespace

void RunCommandOrExplain(int id)
{
    if (!g_commands.Run(id))
        ShowMessageBox(kNotNow, PromptIcon::Information);
}

void RunFunction(FunctionCode function)
{
    const Command* command = g_commands.Find(function);
    const bool wasGreyed = command && !g_commands.IsEnabled(command->id);
    if (!g_commands.RunFunction(function) && !RunInViewOfGroup(function))
        ShowMessageBox("本版本不提供此功能!", PromptIcon::Information);
    else if (wasGreyed && !g_commands.IsEnabled(command->id)) // not even a view opened for it has helped
        ShowMessageBox(kNotNow, PromptIcon::Information);
}

void ExecuteSpiritChoice(const TypedMatch& choice)
{
    using enum TypedMatch::Kind;
    const int index = choice.index;
    switch (choice.kind) {
    case Security:
    case FormerName:
    case DsSecurity: return JumpToStock(StockOfMatch(choice));
    case Function: return RunFunction({FunctionShortcuts()[index].kind, FunctionShortcuts()[index].command});
    case Layout: return ShowCustomLayout(index);
    case Indicator: return RunFunction({FunctionGroup::Analysis, kFirstIndicatorFunction + index});
    case CommandWord: return RunFunction({FunctionGroup::Analysis, kFirstChartStyleFunction + index});
    case TypedMatch::Kind::SpecialChart:
        return RunFunction({FunctionGroup::Analysis, kFirstSpecialChartFunction + index});
    case DsMarket: return ShowDsMarket(index);
    case Block: return ShowSectorInQuoteList(BlockId::FromNumber(index).UserIndex());
    case Region: return ShowSectorInQuoteList(kRangeRegions + index);
    case Industry: return ShowSectorInQuoteList(kRangeIndustries + index);
    case Concept: return ShowSectorInQuoteList(kRangeConcepts + index);
    }
}

void OpenKeyboardSpirit(const QString& typed, QWidget* anchor)
{
    auto* spirit = new CKeyboardSpiritDlg(typed, *anchor, MatchScope::Everything);
    QObject::connect(spirit, &QDialog::finished, spirit, [spirit](int result) {
        const auto choice = result == QDialog::Accepted ? spirit->Choice() : std::nullopt;
        spirit->deleteLater();
        if (choice)
            ExecuteSpiritChoice(*choice);
    });
    spirit->show();
}
