#include "terminal/app/trees/tree_contents.h"

#include "terminal/app/dialogs/help.h"
#include "terminal/app/frame/main_menu.h"
#include "terminal/app/functions.h"
#include "terminal/controls/spirit/spirit_entries.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/settings/info_config.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QMenu>

namespace {

using Kind = TypedMatch::Kind;

TreeNode Folder(const QString& text, TreeNodes nodes)
{
    return {.text = text, .children = [nodes = std::move(nodes)] { return nodes; }};
}

void RunCommand(int id)
{
    if (g_commands.Find(id)->fillMenu) {
        auto* menu = new QMenu(g_mainWindow);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        g_commands.Find(id)->fillMenu(*menu);
        menu->popup(QCursor::pos());
    } else {
        RunCommandOrExplain(id);
    }
}

TreeNodes NodesOfMenu(const MenuItems& items)
{
    TreeNodes nodes;
    for (const MenuItem& item : items) {
        TreeNodes inner = NodesOfMenu(item.items);
        if (const Command* command = g_commands.Find(item.id))
            nodes.push_back({command->text, [id = item.id] { RunCommand(id); }});
        else if (item.title.isEmpty())
            nodes.insert(nodes.end(), inner.begin(), inner.end());
        else if (!inner.empty())
            nodes.push_back(Folder(item.title.section("(&", 0, 0), std::move(inner)));
    }
    return nodes;
}

TreeNodes NodesOfStocks(const StockList& stocks)
{
    TreeNodes nodes;
    for (const StockIndex stock : stocks)
        if (const stock_code_record* record = g_stockTable->GetRecord(stock))
            nodes.push_back(
                {record->Code() + ' ' + record->Name(), [stock] { JumpToStock(stock); }, {}, "stock", stock});
    return nodes;
}

StockList StocksOfSector(const TypedMatch& sector)
{
    switch (sector.kind) {
    case Kind::Block: return ReadBlockFile(BlockId::FromNumber(sector.index));
    case Kind::Region: return GetRangeStocks(kRangeRegions + sector.index);
    case Kind::Industry: return GetRangeStocks(kRangeIndustries + sector.index);
    case Kind::Concept: return GetRangeStocks(kRangeConcepts + sector.index);
    default: return g_stockTable->ListDsMarketStocks(sector.index);
    }
}

// A click shows the sector in the quote list; opening it lists its stocks.
TreeNodes NodesOfSectors(Kind kind, size_t count, int first = 0)
{
    TreeNodes nodes;
    for (int index = first; index < first + int(count); ++index) {
        const TypedMatch sector{kind, index};
        nodes.push_back({DescribeMatch(sector).name, [sector] { ExecuteSpiritChoice(sector); },
                         [sector] { return NodesOfStocks(StocksOfSector(sector)); }});
    }
    return nodes;
}

TreeNodes NodesOfCategories()
{
    TreeNodes nodes;
    for (int category = kCategoryShA; category <= kCategoryThirdBoard; ++category) {
        const Command* command = g_commands.Find(int(CMD_FIRST_CATEGORY) + category);
        if (!command || category == kCategoryOwnStocks || category == kCategoryConditionStocks)
            continue;
        const auto show = [id = command->id] {
            ShowViewByType(kGridView);
            RunCommand(id);
        };
        nodes.push_back({command->text, show, [category] { return NodesOfStocks(GetCategoryStocks(category)); }});
    }
    return nodes;
}

// The wParam of UM_STOCK_DROPPED.
enum DroppedKind { kTradingSystem = 1, kColorKLine = 2, kIndicator = 3 };

TreeNodes NodesOfIndicators(const std::function<bool(const tag_INDEXINFO&)>& wanted)
{
    TreeNodes nodes;
    for (const tag_INDEXINFO& formula : g_calculator[FORMULA_INDICATOR])
        if (const int index = formula.index; wanted(formula))
            nodes.push_back({.text = formula.Title(),
                             .run =
                                 [index] {
                                     ExecuteSpiritChoice({Kind::Indicator, index});
                                 },
                             .dragged = DroppedFormula(kIndicator, index)});
    return nodes;
}

TreeNodes NodesOfIndications(FormulaKind formulas, DroppedKind kind)
{
    TreeNodes nodes;
    for (const tag_INDEXINFO& formula : g_calculator[formulas]) {
        const auto show = [kind, index = formula.index] {
            RunAnalysisFunction(kFunctionKLine);
            SendToView(kComView, UM_STOCK_DROPPED, kind, index);
        };
        nodes.push_back({.text = formula.Title(), .run = show, .dragged = DroppedFormula(kind, formula.index)});
    }
    return nodes;
}

TreeNodes NodesOfSpecialCharts()
{
    TreeNodes nodes;
    for (int index = 0; index < std::ssize(SpecialCharts()); ++index)
        nodes.push_back({SpecialCharts()[index].name, [index] { ExecuteSpiritChoice({Kind::SpecialChart, index}); }});
    return nodes;
}

} // namespace

TreeNodes WebTree()
{
    TreeNodes lists;
    for (const web_page_list& list : g_webPageLists) {
        TreeNodes pages;
        for (const web_page& page : list.pages)
            if (!page.url.isEmpty())
                pages.push_back({page.caption, [url = page.url] { OpenConfiguredPage(url); }});
        if (!pages.empty())
            lists.push_back(Folder(list.title, std::move(pages)));
    }
    return lists;
}

TreeNodes FunctionTree()
{
    return NodesOfMenu(MainMenu());
}

TreeNodes InformationTree()
{
    return NodesOfMenu(InformationMenu());
}

TreeNodes StockTree()
{
    const int firstUserBlock = BlockId::User(0).Number();
    TreeNodes nodes = NodesOfSectors(Kind::Block, firstUserBlock);
    const std::pair<const char*, TreeNodes> groups[] = {
        {"分类股票", NodesOfCategories()},
        {"自定义板块", NodesOfSectors(Kind::Block, g_userBlocks.size(), firstUserBlock)},
        {"地区板块", NodesOfSectors(Kind::Region, RegionNames().size())},
        {"行业板块", NodesOfSectors(Kind::Industry, IndustryNames().size())},
        {"概念板块", NodesOfSectors(Kind::Concept, g_conceptSectors.size())},
        {"扩展市场", NodesOfSectors(Kind::DsMarket, g_stockTable->DsRecords().empty() ? 0 : g_dsMarkets.size())},
    };
    for (const auto& [title, members] : groups)
        if (!members.empty())
            nodes.push_back(Folder(title, members));
    return nodes;
}

TreeNodes IndicatorTree()
{
    const auto isOftenUsed = [names = g_settings.OftenUsedIndicators()](const tag_INDEXINFO& formula) {
        return names.contains(formula.name, Qt::CaseInsensitive);
    };
    TreeNodes nodes{Folder("常用指标", NodesOfIndicators(isOftenUsed))};
    for (const FormulaGroup& group : CalcInterface::GetTreeInfo(FORMULA_INDICATOR))
        if (TreeNodes members = NodesOfIndicators([&](const auto& formula) { return formula.group == group.id; });
            !members.empty())
            nodes.push_back(Folder(group.name, std::move(members)));
    nodes.push_back(Folder("交易系统", NodesOfIndications(FORMULA_SYSTEM, kTradingSystem)));
    nodes.push_back(Folder("五彩K线", NodesOfIndications(FORMULA_COLOR_KLINE, kColorKLine)));
    nodes.push_back(Folder("特殊图形", NodesOfSpecialCharts()));
    return nodes;
}
