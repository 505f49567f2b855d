#include "terminal/controls/spirit/spirit_entries.h"

#include "terminal/core/capital/stock_info.h"
#include "terminal/core/formula/indicator_titles.h"
#include "terminal/core/input/function_shortcuts.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/pinyin.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/settings/custom_layouts.h"

namespace {

using enum TypedMatch::Kind;

QString MarketName(int market)
{
    if (IsMainMarket(market))
        return market == MARKET_SZ ? "深圳" : "上海";
    const int position = FindDsMarketIndex(market);
    return position < 0 ? QString() : g_dsMarkets[position].name.Text();
}

SpiritEntry DescribeSecurity(const TypedMatch& match)
{
    const stock_code_record* record = g_stockTable->GetRecord(StockOfMatch(match));
    if (!record)
        return {};
    if (match.kind == FormerName)
        return {record->Code(), g_stockInfo.GetAllFormerNames()[match.index].name.Text(), "曾用名"};
    return {record->Code(), record->Name(), MarketName(record->market)};
}

SpiritEntry DescribeFunction(const function_shortcut& shortcut)
{
    const QString name = shortcut.text.mid(shortcut.key.size()).trimmed();
    return {shortcut.key, name.isEmpty() ? "远程消息" : name, "功能"};
}

SpiritEntry DescribeBlock(BlockId block)
{
    return {GetBlockFileName(block), GetBlockCaption(block), "板块"};
}

} // namespace

StockIndex StockOfMatch(const TypedMatch& match)
{
    switch (match.kind) {
    case Security: return match.index;
    case DsSecurity: return DS_INDEX_BASE + match.index;
    case FormerName: {
        const former_name_record& former = g_stockInfo.GetAllFormerNames()[match.index];
        return g_stockTable->FindIndex(former.code.Text(), former.market);
    }
    default: return kNoStock;
    }
}

SpiritEntry DescribeMatch(const TypedMatch& match)
{
    static const char* const kChartStyles[] = {"Ｋ线", "实心Ｋ线", "美国线", "收盘线", "收盘站线", "宝塔线"};
    const int index = match.index;
    switch (match.kind) {
    case Security:
    case FormerName:
    case DsSecurity: return DescribeSecurity(match);
    case Function: return DescribeFunction(FunctionShortcuts()[index]);
    case Layout: return {g_customLayouts[index].shortName, g_customLayouts[index].displayName, "版面"};
    case Indicator: {
        const IndicatorTitle indicator = g_listIndicators()[index];
        return {indicator.name, indicator.description, "指标"};
    }
    case DsMarket: return {QString::number(kFirstDsMarketKey + index), g_dsMarkets[index].name.Text(), "市场"};
    case CommandWord: return {CommandWords()[index], kChartStyles[index], "主图"};
    case Block: return DescribeBlock(BlockId::FromNumber(index));
    case Region: return {RegionKeys()[index], RegionNames()[index], "地区"};
    case Industry: return {IndustryKeys()[index], IndustryNames()[index], "行业"};
    case Concept: return {GetNameInitials(g_conceptSectors[index].name), g_conceptSectors[index].name, "概念"};
    case TypedMatch::Kind::SpecialChart: return {SpecialCharts()[index].key, SpecialCharts()[index].name, "特殊图"};
    }
    return {};
}
