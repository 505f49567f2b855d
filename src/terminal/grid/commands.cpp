#include "terminal/grid/commands.h"

#include "terminal/controls/pickers/text_dialogs.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/grid_tabs.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/engine/stock_lists.h"
#include "terminal/grid/quotes/grid_commands.h"
#include "terminal/grid/quotes/grid_view.h"
#include "terminal/grid/quotes/hq_grid_unit.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

#include <QMenu>

namespace {

constexpr int kMaxGroups = 100;

// Prepares the quote list view, and then brings it to the front.
void InQuoteList(const std::function<void(CGridView&)>& prepare)
{
    CTerminalView* open =
        IsActiveViewOfType(kGridView) ? g_viewRegistry.ActiveView() : g_viewRegistry.FirstOfType(kGridView);
    const QPointer view = static_cast<CGridView*>(open ? open : g_viewRegistry.AddView(kGridView));
    prepare(*view);
    if (view)
        g_viewRegistry.SetActive(view);
}

void ShowListOfCommand(int command)
{
    const auto list = ListOfCommand(command);
    if (!list)
        return;
    if (CGridUnit* grid = ActiveGrid(); grid && grid->TakesList(*list))
        grid->SetListKind(*list);
    else
        InQuoteList([&](CGridView& view) { view.Grid().SetListKind(*list); });
}

bool IsListShown(int command)
{
    return ActiveGrid() && ActiveGrid()->GetListType() == ListOfCommand(command);
}

bool RunQuoteListFunction(int code)
{
    bool known = false;
    if (auto* grid = qobject_cast<CHqGridUnit*>(ActiveGrid()); grid && grid->TakesList({}))
        known = grid->RunFunction(code);
    else
        InQuoteList([&](CGridView& view) { known = view.Grid().RunFunction(code); });
    return known;
}

void AddLists(QMenu& menu, std::vector<ListEntry> entries)
{
    for (ListEntry& entry : entries)
        entry.checked = IsListShown(entry.command);
    AddListEntries(menu, entries, [](int command) { g_commands.Post(command); });
}

void FillSectorMenu(QMenu& menu)
{
    using Tab = grid_tab_entry;
    constexpr std::pair<const char*, int> kSubmenus[] = {{"地区板块", Tab::kRegionMenu},
                                                         {"行业板块", Tab::kIndustryMenu},
                                                         {"概念板块", Tab::kConceptMenu},
                                                         {"组合板块", kCombinationMenu},
                                                         {"用户板块", Tab::kUserBlockMenu}};
    for (const auto& [title, menuKind] : kSubmenus)
        if (std::vector<ListEntry> entries = GetListEntries(menuKind); !entries.empty())
            AddLists(*menu.addMenu(title), std::move(entries));
}

void FillDsMarketMenu(QMenu& menu)
{
    std::vector<ListEntry> entries;
    for (int position = 0; g_useDsMarkets && position < std::ssize(g_dsMarkets); ++position)
        entries.push_back({g_dsMarkets[position].name.Text(), grid_tab_entry::kFirstDsMarket + position});
    AddLists(menu, std::move(entries));
}

Command Submenu(int id, const QString& text, MenuItems items)
{
    return {.id = id, .text = text, .fillMenu = [items = std::move(items)](QMenu& menu) { FillMenu(menu, items); }};
}

void RegisterLists(CommandRegistry& commands)
{
    const auto add = [&](int id, const QString& text) {
        commands.Add({.id = id,
                      .text = text,
                      .icon = id == CMD_OWN_STOCKS ? "own_stocks" : "",
                      .action = {[id] { ShowListOfCommand(id); }, {}, [id] { return IsListShown(id); }}});
    };
    // Only the categories have names that never change.
    for (const ListRun& run : ListRuns())
        for (int id = run.firstCommand; id < run.firstCommand + run.count; ++id)
            add(id, run.menuKind == kCategoryMenu ? GetListTitle(*ListOfCommand(id)) : QString());
    for (int position = 0; position < kMaxGroups; ++position)
        add(CMD_FIRST_STOCK_GROUP + position, {});

    commands.Add(Submenu(CMD_CATEGORY_MENU, "分类股票", {MenuRange(CMD_FIRST_CATEGORY, kCategoryCount)}));
    commands.Add({.id = CMD_SECTOR_MENU, .text = "板块股票", .fillMenu = FillSectorMenu});
    commands.Add({.id = CMD_DS_MARKET_MENU, .text = "扩展市场", .fillMenu = FillDsMarketMenu});
    commands.AddFunctions(FunctionGroup::QuoteList, RunQuoteListFunction);
}

// As the keyboard spirit calls it.
QString GetFunctionName(int code)
{
    const auto& shortcuts = FunctionShortcuts();
    const auto found = std::ranges::find_if(shortcuts, [code](const function_shortcut& shortcut) {
        return shortcut.kind == FunctionGroup::QuoteList && shortcut.command == code;
    });
    return found->text.sliced(found->key.size()).trimmed();
}

void RegisterColumnCommands(CommandRegistry& commands)
{
    const int sortCount = int(SortFunctions().size());
    for (int i = 0; i < sortCount; ++i) {
        const int code = kFirstSortFunction + i;
        commands.Add({.id = CMD_FIRST_SORT + i, .text = GetFunctionName(code), .action = {[code] {
                                                                                   RunQuoteListFunction(code);
                                                                               }}});
    }
    commands.Add(Submenu(CMD_SORT_MENU, "栏目排名",
                         {CMD_FIRST_SORT, kMenuSeparator, MenuRange(CMD_FIRST_SORT + 1, sortCount - 1)}));

    for (int i = 0; i < kReplacementCount; ++i)
        commands.Add({.id = CMD_FIRST_REPLACEMENT + i, .text = GetColumnCaption(kPrevCloseColumn + i)});
    for (int id = CMD_FIRST_STATISTIC; const char* name : kStatisticNames)
        commands.Add({.id = id++, .text = name});
    commands.Add({.id = CMD_STATISTICS_SETTINGS, .text = "统计设置"});
    commands.Add(
        Submenu(CMD_STATISTICS_MENU, "数据统计",
                {MenuRange(CMD_FIRST_STATISTIC, kStatisticNames.size()), kMenuSeparator, CMD_STATISTICS_SETTINGS}));
}

stock_code_record* ActiveRecord()
{
    return g_stockTable->GetRecord(GetActiveViewStock());
}

void MarkActiveStock(int mark)
{
    if (mark == kTextMark) {
        const SecurityId security = ActiveRecord()->Id();
        if (CMarkTextDlg dialog(ActiveRecord(), g_mainWindow); dialog.exec() == QDialog::Accepted)
            SetStockMarkText(g_stockTable->FindRecord(security.code, security.market), dialog.Text());
    } else {
        SetStockMark(ActiveRecord(), mark);
    }
    g_viewRegistry.SendToAll(UM_REPAINT_UNITS);
}

void RegisterMarks(CommandRegistry& commands)
{
    for (int mark = kNoMark; mark <= kTextMark; ++mark) {
        CommandAction action{[mark] { MarkActiveStock(mark); }, ActiveRecord};
        if (mark != kNoMark)
            action.checked = [mark] { return ActiveRecord() && ActiveRecord()->mark == mark; };
        const QString text = mark == kNoMark     ? "取消标记"
                             : mark == kTextMark ? "标记文字"
                                                 : "标记" + GetMarkSymbol(mark);
        commands.Add({.id = CMD_CLEAR_MARK + mark,
                      .text = text,
                      .key = mark == kTextMark ? QKeySequence("Ctrl+Q") : QKeySequence(),
                      .action = std::move(action)});
    }
    commands.Add(Submenu(CMD_MARK_MENU, "标记当前股票",
                         {MenuRange(CMD_CLEAR_MARK + 1, kTextMark), kMenuSeparator, CMD_CLEAR_MARK, CMD_MANAGE_MARKS}));
}

} // namespace

void RegisterGridCommands(CommandRegistry& commands)
{
    RegisterUnitType<CHqGridUnit>(UnitType::HQGRID_UNIT, "行情报价");
    g_viewRegistry.AddViewType(kGridView, [] { return new CGridView; });

    commands.Add({.id = CMD_OPEN_STOCK, .text = "打开", .keyHint = "Enter"});
    commands.Add({.id = CMD_OPEN_STOCK_IN_NEW_WINDOW, .text = "在新窗口中打开"});
    commands.Add({.id = CMD_REMOVE_FROM_LIST, .text = "从当前板块删除", .keyHint = "Del"});
    commands.Add({.id = CMD_AUTO_PAGE, .text = "自动换页", .keyHint = "-", .icon = "auto_page"});
    commands.Add({.id = CMD_PAGE_BACK, .text = "向前翻页", .keyHint = "PgUp", .icon = "page_back"});
    commands.Add({.id = CMD_PAGE_FORWARD, .text = "向后翻页", .keyHint = "PgDown", .icon = "page_forward"});
    commands.Add({.id = CMD_NEXT_CATEGORY, .text = "股票类型切换", .keyHint = "[]"});
    commands.Add({.id = CMD_SWITCH_COLUMNS, .text = "行情/财务栏目切换", .keyHint = "Tab"});
    commands.Add(
        {.id = CMD_TREND_STRIP,
         .text = "趋势导航信息",
         .action = {[] { InQuoteList(&CGridView::ToggleTrendStrip); }, {}, [] { return g_settings.showFySwitch; }}});
    RegisterLists(commands);
    RegisterColumnCommands(commands);
    RegisterMarks(commands);
}
