// What the analysis view can show, as tables: its pages, the tabs of its side columns, and the index charts.
#pragma once

#include "terminal/core/securities/markets.h"
#include "terminal/units/unit_types.h"
#include "terminal/workspace/command_ids.h"

#include <array>

struct UnitChoice {
    UnitType type;
    int style = 0;

    bool operator==(const UnitChoice&) const = default;
};

enum class AnalysisPage { Intraday, KLine, Ticks, PriceTable, TickByTick, Book, DayReport };

struct PageEntry {
    AnalysisPage page;
    const char* caption;
    int command;
    int function; // 0 without one
    UnitChoice unit;
};

constexpr std::array<PageEntry, 7> kAnalysisPages{{
    {AnalysisPage::Intraday, "分时走势", CMD_SHOW_INTRADAY, 501, {UnitType::ZST_UNIT, ZST_BIG}},
    {AnalysisPage::KLine, "技术分析", CMD_SHOW_KLINE, 300, {UnitType::FXT_UNIT, FXT_BIG}},
    {AnalysisPage::Ticks, "分时成交明细", CMD_SHOW_TICKS, 502, {UnitType::TICK_UNIT, TICK_BIG}},
    {AnalysisPage::PriceTable, "分价表", CMD_SHOW_PRICE_TABLE, 503, {UnitType::FJB_UNIT, FJB_BIG}},
    {AnalysisPage::TickByTick, "逐笔成交明细", CMD_SHOW_TICK_BY_TICK, 504, {UnitType::TICK2_UNIT, TICK_BIG}},
    {AnalysisPage::Book, "详细买卖盘", CMD_SHOW_BOOK, 505, {UnitType::MMP_UNIT, MMP_BIG}},
    {AnalysisPage::DayReport, "日线报表", CMD_SHOW_DAY_REPORT, 0, {UnitType::KLIST_UNIT, TICK_BIG}},
}};

constexpr const PageEntry& EntryOf(AnalysisPage page)
{
    return kAnalysisPages[size_t(page)];
}

constexpr bool IsChartPage(AnalysisPage page)
{
    return page == AnalysisPage::Intraday || page == AnalysisPage::KLine;
}

// The intraday chart's styles beyond those of UnitStyle.
enum IntradayStyle : int {
    kWithVolumeRatio = 1,
    kWithForces = 2,
    kSmallOwn = 5,
    kSmallShanghai = 6,
    kSmallShenzhen = 7
};

struct IndexCode {
    int market;
    const char* code;
};
constexpr IndexCode kShanghaiIndex{MARKET_SH, "999999"};
constexpr IndexCode kShenzhenIndex{MARKET_SZ, "399001"};

struct SideTab {
    const char* label;
    const char* caption;
    UnitChoice unit;
    IndexCode index{}; // shown in place of the view's security
};

// From CMD_FIRST_SIDE_TAB. The last two have no tab: a Hong Kong share's quote panel asks for them.
constexpr std::array<SideTab, 10> kSideTabs{{
    {"笔", "分笔成交", {UnitType::TICK_UNIT, TICK_SMALL}},
    {"价", "分价表", {UnitType::FJB_UNIT, FJB_SMALL}},
    {"分", "分钟成交", {UnitType::FSB_UNIT, FSB_SMALL}},
    {"盘", "详细买卖盘", {UnitType::MMP_UNIT, MMP_SMALL}},
    {"势", "个股走势", {UnitType::ZST_UNIT, kSmallOwn}},
    {"沪", "上证走势", {UnitType::ZST_UNIT, kSmallShanghai}, kShanghaiIndex},
    {"深", "深证走势", {UnitType::ZST_UNIT, kSmallShenzhen}, kShenzhenIndex},
    {"筹", "成本分布", {UnitType::CB_UNIT}},
    {nullptr, "买家券商席位", {UnitType::BTURN_UNIT}},
    {nullptr, "卖家券商席位", {UnitType::STURN_UNIT}},
}};

constexpr std::array<SideTab, 6> kDeepTabs{{
    {"队列", "委托队列", {UnitType::QUEUE_UNIT}},
    {"逐笔", "逐笔成交", {UnitType::TICK2_UNIT, TICK_SMALL}},
    {"单撤", "单笔撤单排名", {UnitType::SCANCEL_UNIT}},
    {"总撤", "累计撤单排名", {UnitType::TCANCEL_UNIT}},
    {"委托", "委托排名", {UnitType::WTRANK_UNIT}},
    {"行业", "行业成交排名", {UnitType::HYCJ_UNIT}},
}};

struct IndexChart {
    const char* caption;
    IndexCode index;
    int style = ZST_BIG; // an index's lower panes show its long-short series and its advances and declines
};

constexpr int kFirstIndexFunction = 101;
constexpr std::array<IndexChart, 19> kIndexCharts{{
    {"上证180走势", {MARKET_SH, "000010"}},
    {"上证综指走势", kShanghaiIndex},
    {"上证A股走势", {MARKET_SH, "999998"}},
    {"上证B股走势", {MARKET_SH, "999997"}},
    {"上证ADL指标", kShanghaiIndex, kWithForces},
    {"上证多空指标", kShanghaiIndex, kWithVolumeRatio},
    {"深证100走势", {MARKET_SZ, "399004"}},
    {"深证成份走势", kShenzhenIndex},
    {"深证综指走势", {MARKET_SZ, "399106"}},
    {"深证A股走势", {MARKET_SZ, "399107"}},
    {"深证B股走势", {MARKET_SZ, "399108"}},
    {"深证ADL指标", kShenzhenIndex, kWithForces},
    {"深证多空指标", kShenzhenIndex, kWithVolumeRatio},
    {"上证50走势", {MARKET_SH, "000016"}},
    {"上证基金指数", {MARKET_SH, "000011"}},
    {"上证新综指数", {MARKET_SH, "000017"}},
    {"中小企业指数", {MARKET_SZ, "399101"}},
    {"上证红利指数", {MARKET_SH, "000015"}},
    {"沪深300走势", {MARKET_SZ, "399300"}},
}};

constexpr std::array<int, 3> kMultiChartCounts{4, 9, 16};
