#include "terminal/core/files/drawn_lines.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"

namespace {

// From DT_SELECT on.
constexpr const char* kToolNames[] = {
    "请选定",     "两点线段", "两点直线",   "黄金分割", "百分比线",   "波段线",     "线形回归带", "延长线形回归带",
    "线形回归线", "周期线",   "费波拉契线", "阻速线",   "江恩角度线", "文字注释",   "矩形",       "圆弧形",
    "涨标记",     "跌标记",   "价格通道线", "平行直线", "删除画线",   "黄金价位线", "黄金目标线"};
static_assert(std::size(kToolNames) == DT_GOLDEN_TARGET - DT_SELECT + 1);

QString LineFilePath()
{
    return UserPath("line.dat");
}

} // namespace

QString DrawToolName(DrawTool tool)
{
    return tool >= DT_SELECT && tool <= DT_GOLDEN_TARGET ? kToolNames[tool - DT_SELECT] : "";
}

int AnchorCount(DrawTool tool)
{
    if (tool == DT_TEXT)
        return 1;
    return tool == DT_CHANNEL || tool == DT_PARALLEL || tool == DT_GOLDEN_TARGET ? 3 : 2;
}

void LoadDrawnLines()
{
    g_drawnLines = ReadLeadingRecords<drawn_line>(LineFilePath(), kMaxDrawnLines);
}

void SaveDrawnLines()
{
    SaveRecords(LineFilePath(), g_drawnLines);
}
