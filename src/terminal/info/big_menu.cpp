#include "terminal/info/big_menu.h"

#include "platform/gbk.h"

#include <algorithm>
#include <array>

namespace {

struct big_menu_item {
    const char* label;
    int action;
    int value;
};

struct big_menu_page {
    const char* title;
    std::vector<big_menu_item> items;
};

constexpr int kRun = kMenuRunFunction;

// The fourteen categories, as the category pages list them; the values count from `first`.
std::vector<big_menu_item> CategoryRows(int first, int count = 14)
{
    static constexpr const char* kNames[] = {"上证Ａ股", "上证Ｂ股", "深证Ａ股", "深证Ｂ股", "上证债券",
                                             "深证债券", "深沪Ａ股", "深沪Ｂ股", "深沪债券", "深沪基金",
                                             "所有商品", "所有指数", "中小企业", "深沪权证"};
    std::vector<big_menu_item> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({kNames[i], kRun, first + i});
    return rows;
}

// Page 5's labels give way to the often-used indicators, and page 8 is made of the information categories.
const std::array<big_menu_page, kBigMenuPageCount>& Pages()
{
    static const std::array<big_menu_page, kBigMenuPageCount> pages = {{
        {"Korvane证券分析交易资讯系统",
         {{"大盘分析", 1, -1},
          {"报价分析", 2, -1},
          {"即时分析", 3, -1},
          {"技术分析", 4, -1},
          {"多股同列", 7, -1},
          {"特别报道", 6, -1},
          {"资讯系统", 8, -1},
          {"交易委托", kRun, 4000},
          {"特色功能", 9, -1},
          {"系统工具", 10, -1},
          {"退出系统", kRun, 4001}}},
        {"大盘分析",
         {{"上证１８０走势", kRun, 201},
          {"上证综指走势(F3)", kRun, 202},
          {"上证Ａ股走势", kRun, 203},
          {"上证Ｂ股走势", kRun, 204},
          {"上证ＡＤＬ", kRun, 205},
          {"上证多空指标", kRun, 206},
          {"上证５０走势", kRun, 214},
          {"上证基金指数", kRun, 215},
          {"上证新综指数", kRun, 216},
          {"上证红利指数", kRun, 218},
          {"深证１００走势", kRun, 207},
          {"深证成份走势(F4)", kRun, 208},
          {"深证综指走势", kRun, 209},
          {"深证Ａ股走势", kRun, 210},
          {"深证Ｂ股走势", kRun, 211},
          {"深证ＡＤＬ", kRun, 212},
          {"深证多空指标", kRun, 213},
          {"中小企业指数", kRun, 217},
          {"沪深３００走势", kRun, 219}}},
        {"报价分析",
         {{"自选股", kRun, 514},
          {"分类股", 11, -1},
          {"三板证券", kRun, 516},
          {"特色品种", kRun, 517},
          {"条件股", kRun, 515},
          {"板块股", kMenuSectorList, -1}}},
        {"即时分析",
         {{"分时走势 .501", kRun, 3000},
          {"分时成交明细 .502", kRun, 3001},
          {"分价表 .503", kRun, 3002},
          {"逐笔成交明细 .504", kRun, 3003},
          {"详细买卖盘 .505", kRun, 3004},
          {"量比(多空)指标 .506", kRun, 3005},
          {"买卖力道(涨跌率) .507", kRun, 3006},
          {"ETF基金分析 .508", kRun, 3007}}},
        {"分析周期",
         {{"日 线", kMenuChoosePeriod, 4},
          {"周 线", kMenuChoosePeriod, 5},
          {"月 线", kMenuChoosePeriod, 6},
          {"多 日 线", kMenuChoosePeriod, 9},
          {"１ 分 钟", kMenuChoosePeriod, 7},
          {"５ 分 钟", kMenuChoosePeriod, 0},
          {"１５分钟", kMenuChoosePeriod, 1},
          {"３０分钟", kMenuChoosePeriod, 2},
          {"６０分钟", kMenuChoosePeriod, 3},
          {"多 分 钟", kMenuChoosePeriod, 8},
          {"季 线", kMenuChoosePeriod, 10},
          {"年 线", kMenuChoosePeriod, 11}}},
        {"技术分析", {}},
        {"特别报道",
         {{"振幅排名", 13, 1},      {"今日强势股", 13, 2},    {"今日弱势股", 13, 3},        {"成交量排名", 13, 4},
          {"总金额排名", 13, 5},    {"量比排名", 13, 6},      {"委比排名", 13, 7},          {"现价排名", 13, 8},
          {"最新大笔排名", 13, 9},  {"市盈率排名", 13, 10},   {"换手率排名", 13, 11},       {"净资产排名", 13, 12},
          {"总资产排名", 13, 13},   {"每股收益排名", 13, 14}, {"净资产收益率排名", 13, 15}, {"流通市值排名", 13, 16},
          {"流通股本排名", 13, 17}, {"总市值排名", 13, 18},   {"总股本排名", 13, 19},       {"每股公积金排名", 13, 20},
          {"活跃度排名", 13, 21},   {"每笔均量排名", 13, 22}, {"每笔换手排名", 13, 23},     {"每股净资产排名", 13, 24},
          {"市净率排名", 13, 25},   {"综合排名", 13, 27}}},
        {"选择类别",
         {{"自选股", kRun, 1214},
          {"分类股", 12, -1},
          {"三板证券", kRun, 1216},
          {"特色品种", kRun, 1217},
          {"条件股", kRun, 1215},
          {"板块股", kMenuSectorCharts, -1}}},
        {"资讯系统", {}},
        {"特色功能",
         {{"热门板块分析", kRun, 4101},
          {"历史行情报表", kRun, 4118},
          {"强弱分析报表", kRun, 4119},
          {"区间涨跌幅度", kRun, 4010},
          {"区间换手率排名", kRun, 4011},
          {"区间量变幅度", kRun, 4012},
          {"区间振荡幅度", kRun, 4013},
          {"专家系统", 14, -1},
          {"选股器", 15, -1},
          {"预警系统", 16, -1},
          {"理财计算器", kRun, 4203},
          {"股票组合计算", kRun, 4204},
          {"数据挖掘参考", kRun, 4106},
          {"个人理财", kRun, 4202}}},
        {"系统工具",
         {{"系统设置", kRun, 4201},
          {"设置用户板块", kRun, 4200},
          {"通讯设置", kRun, 4206},
          {"盘后数据下载", kRun, 4211},
          {"数据维护工具", kRun, 4212},
          {"连接行情主站", kRun, 4207},
          {"断开行情主站", kRun, 4208},
          {"连接资讯主站", kRun, 4209},
          {"断开资讯主站", kRun, 4210},
          {"系统备忘录", kRun, 4214},
          {"自动升级", kRun, 4205},
          {"帮助说明书", kRun, 4215},
          {"用户论坛", kRun, 4213}}},
        {"选择类别", CategoryRows(500)},
        {"选择类别", CategoryRows(1200)},
        {"选择类别", CategoryRows(1900, 9)},
        {"专家系统",
         {{"公式管理器", kRun, 4107},
          {"条件选股测试", kRun, 4108},
          {"专家系统参数", kRun, 4109},
          {"探索最佳指标", kRun, 4110}}},
        {"选股器",
         {{"条件选股", kRun, 4113},
          {"定制选股", kRun, 4114},
          {"智能选股", kRun, 4115},
          {"插件选股", kRun, 4116},
          {"综合选股", kRun, 4117}}},
        {"预警系统",
         {{"市场雷达设置", kRun, 4122},
          {"市场雷达列表", kRun, 4121},
          {"条件预警设置", kRun, 4124},
          {"条件预警列表", kRun, 4123}}},
    }};
    return pages;
}

constexpr int kFirstIndicatorItem = 3401;

QString Numbered(int position, const QString& label)
{
    return position < 9 ? QString("%1、%2").arg(position + 1).arg(label)
                        : QString("%1.%2").arg(position + 1).arg(label);
}

struct labelled_row {
    QString label;
    big_menu_item row;
};

std::vector<labelled_row> RowsOf(int page, const menu_offer& offer)
{
    std::vector<labelled_row> rows;
    const auto add = [&](const QString& label, int value, int bytes) {
        rows.push_back({LeftGbk(label, bytes), {nullptr, kRun, value}});
    };
    if (page == kMenuIndicatorPage) {
        for (int i = 0; i < int(offer.indicators.size()); ++i)
            add(offer.indicators[i], kFirstIndicatorItem + i, kIndicatorTextBytes);
    } else if (page == kMenuInfoPage) {
        for (const QString& category : offer.categories)
            if (int(rows.size()) < kMaxInfoMenuRows)
                add(category, kMenuFirstInfoItem + int(rows.size()), kInfoTextBytes);
        constexpr std::pair<int, const char*> kExtras[] = {
            {kMenuFinanceTree, "财经资讯树"}, {kMenuWebsite, "网站资讯"}, {kMenuExternal, "外挂资讯"}};
        for (const auto& [value, name] : kExtras)
            if (std::ranges::find(offer.extras, value) != offer.extras.end() && int(rows.size()) < kMaxInfoMenuRows)
                add(name, kMenuFirstInfoItem + int(rows.size()), kInfoTextBytes);
    } else {
        for (const big_menu_item& row : Pages()[size_t(page)].items)
            rows.push_back({row.label, row});
    }
    return rows;
}

// A page leads somewhere when one of its items does; the pages form no cycle.
bool LeadsSomewhere(const big_menu_item& row, const menu_offer& offer)
{
    switch (row.action) {
    case kMenuRunFunction: return offer.runs(row.value);
    case kMenuSectorList: return offer.sectorsInList;
    case kMenuSectorCharts: return offer.sectorsAsCharts;
    case kMenuChoosePeriod: return !BuildMenuPage(kMenuIndicatorPage, offer).empty();
    case kMenuChooseRanking: return !BuildMenuPage(kMenuRankingCategoryPage, offer).empty();
    default: return row.action > 0 && row.action < kBigMenuPageCount && !BuildMenuPage(row.action, offer).empty();
    }
}

} // namespace

QString PageTitle(int page)
{
    return page >= 0 && page < kBigMenuPageCount ? QString(Pages()[size_t(page)].title) : QString();
}

std::vector<menu_entry> BuildMenuPage(int page, const menu_offer& offer)
{
    if (page < 0 || page >= kBigMenuPageCount)
        return {};
    std::vector<menu_entry> entries;
    for (const auto& [label, row] : RowsOf(page, offer))
        if (LeadsSomewhere(row, offer))
            entries.push_back({Numbered(int(entries.size()), label), row.action, row.value});
    return entries;
}

void MenuBackStack::Push(int page, int selection)
{
    if (Size() < kMaxPairs)
        m_pairs.emplace_back(page, selection);
}

std::optional<std::pair<int, int>> MenuBackStack::Pop()
{
    if (m_pairs.empty())
        return std::nullopt;
    const auto top = m_pairs.back();
    m_pairs.pop_back();
    return top;
}
