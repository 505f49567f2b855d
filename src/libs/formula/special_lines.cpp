#include "libs/formula/special_lines.h"

#include <algorithm>

namespace {

tag_INDEXINFO Describe(SpecialLine line, const char* name, const char* description, const char* note)
{
    tag_INDEXINFO info;
    info.index = line;
    info.kind = FORMULA_SPECIAL_LINE;
    info.name = name;
    info.description = description;
    info.style = STYLE_PRICE_LINE;
    info.note = note;
    return info;
}

} // namespace

const std::array<tag_INDEXINFO, kSpecialLineCount> g_specialLineIndicators = {
    Describe(SPECIAL_EQUVOL, "EQUVOL", "等量图", "方框的高度是最高价到最低价，宽度与成交量成正比。"),
    Describe(SPECIAL_EQUK, "EQUK", "等量Ｋ线", "Ｋ线的宽度与成交量成正比，放量的Ｋ线一目了然。"),
    Describe(SPECIAL_CAN, "CAN", "压缩图", "Ｋ线的位置不变，宽度随成交量变化。"),
    Describe(SPECIAL_OX, "OX", "圈叉图", "收盘价上涨画叉，下跌画圈，方向改变时另起一列。"),
    Describe(SPECIAL_OXHL, "OXHL", "高低圈叉图", "按最高价和最低价画的圈叉图，反向超过两格才另起一列。"),
    Describe(SPECIAL_TPO, "TPO", "四度空间", "每个周期用一个字母标出经过的价位，字母最多的价位是价值中枢。"),
    Describe(SPECIAL_TBL, "TBL", "新三价线", "以色块标出每个周期的价格区间，连续同色表示趋势延续。"),
    Describe(SPECIAL_TOW, "TOW", "宝塔线", "按收盘价的涨跌画柱：翻红可考虑买入，翻绿可考虑卖出。"),
};

const tag_INDEXINFO* FindSpecialLine(const QString& name)
{
    const auto found = std::ranges::find_if(g_specialLineIndicators, [&](const tag_INDEXINFO& line) {
        return line.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == g_specialLineIndicators.end() ? nullptr : &*found;
}
