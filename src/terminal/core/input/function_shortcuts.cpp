#include "terminal/core/input/function_shortcuts.h"

#include "platform/format.h"
#include "terminal/core/formula/indicator_titles.h"

namespace {

using enum FunctionGroup;

struct Row {
    FunctionGroup kind;
    const char* key;
    int command;
    const char* description;
};

constexpr Row kRows[] = {
    {Frame, "0", 0, "功能菜单"},
    {Frame, ".8", 1000, "交易委托"},
    {Frame, "05", 5, "类型切换"},
    {Frame, "18", 916, "机构评测"},
    {Frame, "31", 912, "理财计算器"},
    {Frame, "32", 915, "个人理财"},
    {Frame, "33", 917, "在线人气"},
    {Frame, "34", 920, "数据导出"},
    {Frame, "81", 81, "沪Ａ综合排名"},
    {Frame, "82", 82, "沪Ｂ综合排名"},
    {Frame, "83", 83, "深Ａ综合排名"},
    {Frame, "84", 84, "深Ｂ综合排名"},
    {Frame, "85", 85, "沪债综合排名"},
    {Frame, "86", 86, "深债综合排名"},
    {Frame, "87", 87, "深沪Ａ综合排名"},
    {Frame, "88", 88, "深沪Ｂ综合排名"},
    {Frame, "89", 89, "中小企业综合排名"},
    {Frame, "811", 811, "深沪权证综合排名"},
    {Frame, ".7", 1101, "财经资讯"},
    {Frame, "70", 1101, "财经资讯"},
    {Frame, "07", 1101, "财经资讯"},
    {Frame, "WT", 1000, "交易委托"},
    {Frame, ".6", 1106, "隐藏行情信息"},
    {Frame, ".901", 901, "公式管理器"},
    {Frame, ".902", 902, "条件选股测试"},
    {Frame, ".903", 903, "交易系统测试"},
    {Frame, ".904", 904, "探索最佳指标"},
    {Frame, ".905", 905, "条件选股"},
    {Frame, ".906", 906, "定制选股"},
    {Frame, ".907", 907, "智能选股"},
    {Frame, ".908", 908, "插件选股"},
    {Frame, ".909", 909, "综合选股"},
    {Frame, ".910", 910, "市场雷达设置"},
    {Frame, ".911", 911, "市场雷达列表"},
    {Frame, ".918", 918, "条件预警设置"},
    {Frame, ".919", 919, "条件预警列表"},
    {Frame, ".912", 912, "理财计算器"},
    {Frame, ".913", 913, "股票组合计算"},
    {Frame, ".914", 914, "数据挖掘参考"},
    {Frame, ".921", 921, "江恩正方"},
    {Frame, ".930", 930, "系统设置"},
    {Frame, ".931", 931, "设置用户板块"},
    {Frame, ".932", 932, "通讯设置"},
    {Frame, ".933", 933, "盘后数据下载"},
    {Frame, ".934", 934, "数据维护工具"},
    {Frame, ".935", 935, "自动升级"},
    {Frame, ".936", 936, "帮助说明书"},
    {Frame, ".937", 937, "用户论坛"},

    {QuoteList, ".201", 201, "分类行情显示"},
    {QuoteList, "HQT", 201, "分类行情显示"},
    {QuoteList, ".202", 202, "振幅排名"},
    {QuoteList, ".203", 203, "今日强势股"},
    {QuoteList, ".204", 204, "今日弱势股"},
    {QuoteList, ".205", 205, "成交量排名"},
    {QuoteList, ".206", 206, "总金额排名"},
    {QuoteList, ".207", 207, "量比排名"},
    {QuoteList, ".208", 208, "委比排名"},
    {QuoteList, ".209", 209, "现价排名"},
    {QuoteList, ".210", 210, "最新大笔排名"},
    {QuoteList, ".211", 211, "市盈率排名"},
    {QuoteList, ".212", 212, "换手率排名"},
    {QuoteList, ".213", 213, "净资产排名"},
    {QuoteList, ".214", 214, "总资产排名"},
    {QuoteList, ".215", 215, "每股收益排名"},
    {QuoteList, ".216", 216, "净资产收益率排名"},
    {QuoteList, ".217", 217, "流通市值排名"},
    {QuoteList, ".218", 218, "流通股本排名"},
    {QuoteList, ".219", 219, "总市值排名"},
    {QuoteList, ".220", 220, "总股本排名"},
    {QuoteList, ".221", 221, "每股公积金排名"},
    {QuoteList, ".222", 222, "活跃度排名"},
    {QuoteList, ".223", 223, "每笔均量排名"},
    {QuoteList, ".224", 224, "每笔换手排名"},
    {QuoteList, ".225", 225, "每股净资产排名"},
    {QuoteList, ".226", 226, "市净率排名"},
    {QuoteList, "1", 1, "上证Ａ股"},
    {QuoteList, "2", 2, "上证Ｂ股"},
    {QuoteList, "3", 3, "深证Ａ股"},
    {QuoteList, "4", 4, "深证Ｂ股"},
    {QuoteList, "5", 5, "上证债券"},
    {QuoteList, "6", 6, "深证债券"},
    {QuoteList, "7", 7, "深沪Ａ股"},
    {QuoteList, "8", 8, "深沪Ｂ股"},
    {QuoteList, "9", 13, "中小企业"},
    {QuoteList, "11", 14, "深沪权证"},
    {QuoteList, "06", 15, "自选股"},
    {QuoteList, "61", 61, "沪Ａ涨幅排名"},
    {QuoteList, "62", 62, "沪Ｂ涨幅排名"},
    {QuoteList, "63", 63, "深Ａ涨幅排名"},
    {QuoteList, "64", 64, "深Ｂ涨幅排名"},
    {QuoteList, "65", 65, "沪债涨幅排名"},
    {QuoteList, "66", 66, "深债涨幅排名"},
    {QuoteList, "67", 67, "深沪Ａ涨幅排名"},
    {QuoteList, "68", 68, "深沪Ｂ涨幅排名"},
    {QuoteList, "69", 69, "中小企业涨幅排名"},
    {QuoteList, "611", 611, "深沪权证涨幅排名"},
    {QuoteList, "613", 613, "切换涨幅排名交易所"},

    {Analysis, ".5", 501, "分时走势"},
    {Analysis, ".501", 501, "分时走势"},
    {Analysis, "FST", 501, "分时走势"},
    {Analysis, "ZST", 501, "分时走势"},
    {Analysis, ".502", 502, "分时成交明细"},
    {Analysis, "01", 502, "分时成交明细"},
    {Analysis, "TICK", 502, "分时成交明细"},
    {Analysis, ".503", 503, "分价表"},
    {Analysis, "02", 503, "分价表"},
    {Analysis, "FJB", 503, "分价表"},
    {Analysis, ".504", 504, "逐笔成交明细"},
    {Analysis, ".505", 505, "详细买卖盘"},
    {Analysis, "MMP", 505, "详细买卖盘"},
    {Analysis, ".506", 506, "量比(多空)指标"},
    {Analysis, "LBZB", 506, "量比(多空)指标"},
    {Analysis, ".507", 507, "买卖力道(涨跌率)"},
    {Analysis, "MMLD", 507, "买卖力道(涨跌率)"},
    {Analysis, ".508", 508, "ETF基金分析"},
    {Analysis, "ETF", 508, "ETF基金分析"},
    {Analysis, "08", 8, "切换周期"},
    {Analysis, "M1", 801, "1分钟线"},
    {Analysis, "M5", 802, "5分钟线"},
    {Analysis, "M15", 803, "15分钟线"},
    {Analysis, "M30", 804, "30分钟线"},
    {Analysis, "M60", 805, "60分钟线"},
    {Analysis, "MN", 806, "N分钟线"},
    {Analysis, "DAY", 807, "日线"},
    {Analysis, "WEEK", 808, "周线"},
    {Analysis, "MONTH", 809, "月线"},
    {Analysis, "DAYN", 810, "N天线"},
    {Analysis, "SEASON", 811, "季线"},
    {Analysis, "YEAR", 812, "年线"},
    {Analysis, ".101", 101, "上证180走势"},
    {Analysis, ".102", 102, "上证综指走势"},
    {Analysis, ".103", 103, "上证A股走势"},
    {Analysis, ".104", 104, "上证B股走势"},
    {Analysis, ".105", 105, "上证ADL指标"},
    {Analysis, ".106", 106, "上证多空指标"},
    {Analysis, ".107", 107, "深证100走势"},
    {Analysis, ".108", 108, "深证成份走势"},
    {Analysis, ".109", 109, "深证综指走势"},
    {Analysis, ".110", 110, "深证A股走势"},
    {Analysis, ".111", 111, "深证B股走势"},
    {Analysis, ".112", 112, "深证ADL指标"},
    {Analysis, ".113", 113, "深证多空指标"},
    {Analysis, ".114", 114, "上证50走势"},
    {Analysis, ".115", 115, "上证基金指数"},
    {Analysis, ".116", 116, "上证新综指数"},
    {Analysis, ".117", 117, "中小企业指数"},
    {Analysis, ".118", 118, "上证红利指数"},
    {Analysis, ".119", 119, "沪深300走势"},
    {Analysis, "03", 102, "上证领先指标"},
    {Analysis, "04", 108, "深证领先指标"},
    {Analysis, ".300", 300, "技术分析"},
    {Analysis, "FXT", 300, "技术分析"},
    {Analysis, ".301", 301, "ＭＡＣＤ趋向指标"},
    {Analysis, ".302", 302, "ＤＭＩ趋向指标"},
    {Analysis, ".303", 303, "ＤＭＡ趋向指标"},
    {Analysis, ".304", 304, "ＥＸＰＭＡ趋向指标"},
    {Analysis, ".305", 305, "ＴＲＩＸ趋向指标"},
    {Analysis, ".306", 306, "ＢＲＡＲ能量指标"},
    {Analysis, ".307", 307, "ＣＲ能量指标"},
    {Analysis, ".308", 308, "ＶＲ能量指标"},
    {Analysis, ".309", 309, "ＯＢＶ量价指标"},
    {Analysis, ".310", 310, "ＡＳＩ量价指标"},
    {Analysis, ".311", 311, "ＥＭＶ量价指标"},
    {Analysis, ".312", 312, "ＷＶＡＤ量价指标"},
    {Analysis, ".313", 313, "ＲＳＩ强弱指标"},
    {Analysis, ".314", 314, "Ｗ％Ｒ强弱指标"},
    {Analysis, ".315", 315, "ＳＡＲ停损指标"},
    {Analysis, ".316", 316, "ＫＤＪ超买超卖"},
    {Analysis, ".317", 317, "ＣＣＩ超买超卖"},
    {Analysis, ".318", 318, "ＲＯＣ超买超卖"},
    {Analysis, ".319", 319, "ＭＩＫＥ压力支撑"},
    {Analysis, ".320", 320, "ＢＯＬＬ压力支撑"},
    {Analysis, ".321", 321, "ＰＳＹ心理线"},
    {Analysis, ".322", 322, "ＣＤＰ逆势操作"},
    {Analysis, "16", 16, "信息地雷"},
    {Analysis, "19", 19, "投资日记"},
    {Analysis, "30", 30, "切换关联股票"},
    {Analysis, "180", 101, "上证180走势"},
    {Analysis, "100", 107, "深证100走势"},
    {Analysis, "300", 119, "沪深300走势"},
    {Analysis, "91", 801, "1分钟线"},
    {Analysis, "92", 802, "5分钟线"},
    {Analysis, "93", 803, "15分钟线"},
    {Analysis, "94", 804, "30分钟线"},
    {Analysis, "95", 805, "60分钟线"},
    {Analysis, "96", 807, "日线"},
    {Analysis, "97", 808, "周线"},
    {Analysis, "98", 809, "月线"},
    {Analysis, "99", 810, "N天线"},
    {Analysis, "910", 806, "N分钟线"},
    {Analysis, "911", 811, "季线"},
    {Analysis, "912", 812, "年线"},

    {CompanyInfo, "10", 801, "个股资料"},
    {CompanyInfo, "KQVJBZL", 802, "权息资料"},

    {News, ".701", 701, ""},
    {News, ".702", 702, ""},
    {News, ".703", 703, ""},
    {News, ".704", 704, ""},
    {News, ".705", 705, ""},
    {News, ".706", 706, ""},
    {News, ".707", 707, ""},
    {News, ".708", 708, ""},
    {News, ".709", 709, ""},
    {News, ".710", 710, ""},
    {News, ".711", 711, ""},
    {News, ".712", 712, ""},
    {News, ".713", 713, ""},
    {News, ".714", 714, ""},
    {News, ".715", 715, ""},
    {News, ".716", 716, ""},
    {News, ".717", 717, ""},
    {News, ".718", 718, ""},
    {News, ".719", 719, ""},
    {News, ".720", 720, ""},
    {News, "71", 701, ""},
    {News, "72", 702, ""},
    {News, "73", 703, ""},
    {News, "74", 704, ""},
    {News, "75", 705, ""},
    {News, "76", 706, ""},
    {News, "77", 707, ""},
    {News, "78", 708, ""},
    {News, "79", 709, ""},

    {Report, ".400", 400, "热门板块报表"},
    {Report, ".401", 401, "历史行情报表"},
    {Report, ".402", 402, "强弱分析报表"},
    {Report, ".403", 403, "区间涨跌幅度"},
    {Report, ".404", 404, "区间换手率排名"},
    {Report, ".405", 405, "区间量变幅度"},
    {Report, ".406", 406, "区间振荡幅度"},

    {StarChart, ".920", 0, "分布图"},
};
static_assert(std::size(kRows) == 231);

constexpr int kFirstIndicatorCommand = 301;
constexpr int kLastIndicatorCommand = 322;
constexpr int kMaxTextWidth = 39;

std::vector<function_shortcut>& Table()
{
    static std::vector<function_shortcut> table = [] {
        std::vector<function_shortcut> rows;
        for (const Row& row : kRows)
            rows.push_back({row.key, row.kind, row.command, Format("%-8s%s", row.key, row.description)});
        return rows;
    }();
    return table;
}

} // namespace

int function_shortcut::OftenUsedSlot() const
{
    const bool showsIndicator =
        kind == Analysis && command >= kFirstIndicatorCommand && command <= kLastIndicatorCommand;
    return showsIndicator ? command - kFirstIndicatorCommand : -1;
}

const std::vector<function_shortcut>& FunctionShortcuts()
{
    return Table();
}

void FillIndicatorShortcuts()
{
    const QStringList indicators = DescribeOftenUsedIndicators();
    for (function_shortcut& shortcut : Table()) {
        if (const int slot = shortcut.OftenUsedSlot(); slot >= 0 && slot < indicators.size())
            shortcut.text = LeftGbk(Format(".3%02d %s", slot + 1, indicators[slot]), kMaxTextWidth);
    }
}
