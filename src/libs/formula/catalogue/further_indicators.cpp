// Indicators that draw more than lines: sticks, dots, candles, icons and texts.

#include "libs/formula/catalogue/studies.h"

namespace formula {
namespace {

using Output = std::vector<Line>;

constexpr uint32_t kRed = 0x3232FF, kGreen = 0x32B400, kAmber = 0x00A5E6;

enum StickFill { kDotted = -1, kSolid = 0, kHollow = 1 };
enum Icon { kUpArrow = 1, kDownArrow = 2 };

Output BollOverPrices(const Input& in)
{
    const Band band = Bollinger(in.Close(), in[0], in[1]);
    return Lines(band.middle, band.upper, band.lower);
}

Output Bbi(const Input& in)
{
    const Series close = in.Close();
    return Lines((Ma(close, in[0]) + Ma(close, in[1]) + Ma(close, in[2]) + Ma(close, in[3])) / 4, close);
}

Output TurnoverRate(const Input& in)
{
    const Series rate = in.Turnover() * 100;
    return Lines(rate, Ma(rate, in[0]));
}

Output Oscillator(const Input& in)
{
    const Series distance = (in.Close() - Ma(in.Close(), in[0])) * 100;
    return Lines(distance, Ema(distance, in[1]));
}

Output Pivots(const Input& in)
{
    const Series pivot = Ref(TypicalPrice(in), 1), high = Ref(in.High(), 1), low = Ref(in.Low(), 1);
    return Lines(pivot, 2 * pivot - low, 2 * pivot - high, high - low);
}

Output Breakouts(const Input& in)
{
    const Series upper = Ref(Highest(in.High(), in[0]), 1), lower = Ref(Lowest(in.Low(), in[0]), 1);
    return Lines(upper, lower, If(Cross(in.Close(), upper), in.High(), kNone),
                 If(CrossBelow(in.Close(), lower), in.Low(), kNone));
}

Output AverageCandles(const Input& in)
{
    const Series close = (in.Open() + in.High() + in.Low() + in.Close()) / 4;
    const Series open = Sma(Ref(close, 1), 2);
    const Series high = Max(in.High(), Max(open, close)), low = Min(in.Low(), Min(open, close));
    return Lines(Line(DrawCode::KLine, {high, open, low, close}));
}

Output TrendSticks(const Input& in)
{
    constexpr float kWidth = 2;
    const Series fast = Ema(in.Close(), in[0]), slow = Ema(in.Close(), in[1]);
    const Series widening = Change(Abs(fast - slow)) > 0, narrowing = Change(Abs(fast - slow)) <= 0;
    const auto sticks = [&](const Series& condition, StickFill fill) {
        return Line(DrawCode::StickBars, {condition, fast, slow, in.Constant(kWidth), in.Constant(float(fill))});
    };
    return Lines(sticks(widening & (fast >= slow), kHollow), sticks(widening & (fast < slow), kSolid),
                 sticks(narrowing, kDotted));
}

Output CrossSignals(const Input& in)
{
    const Series fast = Ma(in.Close(), in[0]), slow = Ma(in.Close(), in[1]);
    const Series up = Cross(fast, slow), down = Cross(slow, fast);
    const auto mark = [&](DrawCode code, const Series& condition, const Series& price, int number) {
        return Line(code, {condition, price, in.Constant(float(number))});
    };
    return Lines(fast, slow, mark(DrawCode::Icons, up, in.Low() * 0.985, kUpArrow),
                 mark(DrawCode::Icons, down, in.High() * 1.015, kDownArrow),
                 mark(DrawCode::Texts, up, slow, kGoldenCross), mark(DrawCode::Texts, down, slow, kDeathCross));
}

} // namespace

// clang-format off
std::vector<Formula> FurtherIndicators()
{
    return {
    {.name = "BOLL-M", .description = "布林线(主图)", .group = kChannel, .style = STYLE_MAIN_CHART,
     .params = {{"M", "中轨：%1 日均线", 20, 2, 120}, {"P", "上下轨：%1 倍标准差", 2, 1, 10}},
     .lines = {{"BOLL"}, {"UB"}, {"LB"}},
     .note = "画在主图上的布林线。股价触及上轨易回落，触及下轨易反弹。",
     .compute = BollOverPrices},

    {.name = "BBI", .description = "多空均线", .group = kAverages, .style = STYLE_PRICE_RANGE,
     .params = {{"M1", "第一条：%1 日均线", 3}, {"M2", "第二条：%1 日均线", 6}, {"M3", "第三条：%1 日均线", 12},
                {"M4", "第四条：%1 日均线", 24}},
     .lines = {{"BBI", LINE_PLAIN, kAmber, 2}, {"收盘"}},
     .note = "四条均线的平均。收盘价在 BBI 之上为多头市场，在其下为空头市场。",
     .compute = Bbi},

    {.name = "HSL", .description = "换手线", .group = kVolume,
     .params = {{"N", "取 %1 日平均", 5, 1, 120}},
     .lines = {{"HSL", LINE_STICKS}, {"MAHSL"}},
     .note = "成交量占流通股本的百分比。换手率持续升高说明交投转为活跃。",
     .compute = TurnoverRate},

    {.name = "OSC", .description = "变动速率线", .group = kSwing,
     .params = {{"N", "偏离 %1 日均线", 20, 2, 100}, {"M", "取 %1 日指数平均", 6, 2, 60}},
     .lines = {{"OSC", LINE_WITH_STICKS}, {"MAOSC"}},
     .note = "收盘价与均线之差的一百倍。OSC 上穿其均线为买入信号，下穿为卖出信号。",
     .compute = Oscillator},

    {.name = "PIVOT", .description = "枢轴点", .group = kChannel, .style = STYLE_MAIN_CHART,
     .lines = {{"枢轴", LINE_DOTS}, {"压力", LINE_CROSSES}, {"支撑", LINE_CROSSES}, {"前振幅", LINE_HIDDEN}},
     .note = "由前一周期的最高价、最低价和收盘价推算本周期的枢轴、压力位和支撑位。",
     .compute = Pivots},

    {.name = "TDTP", .description = "通道突破", .group = kChannel, .style = STYLE_MAIN_CHART,
     .params = {{"N", "通道取前 %1 日的最高价和最低价", 20, 2}},
     .lines = {{"上轨"}, {"下轨"}, {"突破", LINE_CIRCLES, kRed, 8}, {"跌破", LINE_CIRCLES, kGreen, 8}},
     .note = "收盘价突破上轨处标红点，跌破下轨处标绿点。",
     .compute = Breakouts},

    {.name = "PJK", .description = "平均Ｋ线", .group = kChart,
     .lines = {{"PJK"}},
     .note = "以平均价格画出的Ｋ线，滤去了单日的反复。连续的阳线表示升势，连续的阴线表示跌势。",
     .compute = AverageCandles},

    {.name = "QSZ", .description = "趋势柱", .group = kChart,
     .params = {{"M1", "快线：%1 日指数平均", 5, 2, 60}, {"M2", "慢线：%1 日指数平均", 20, 2}},
     .lines = {{"转强", LINE_PLAIN, kRed}, {"转弱", LINE_PLAIN, kGreen}, {"收敛", LINE_PLAIN, kAmber}},
     .note = "柱体连接快慢两条均线：红色空心为升势加强，绿色实心为跌势加强，虚线框为趋势减弱。",
     .compute = TrendSticks},

    {.name = "JXXH", .description = "均线信号", .group = kAverages, .style = STYLE_MAIN_CHART,
     .params = {{"M1", "快线：%1 日均线", 5, 2, 60}, {"M2", "慢线：%1 日均线", 20, 2}},
     .lines = {{"快线"}, {"慢线"}, {"买"}, {"卖"}, {"金叉", LINE_PLAIN, kRed}, {"死叉", LINE_PLAIN, kGreen}},
     .note = "在两条均线的交叉处标出箭头和文字。",
     .compute = CrossSignals},

    {.name = "NSZ", .description = "逆时钟曲线", .group = kChart, .style = STYLE_XY_LINE,
     .params = {{"N", "价和量各取 %1 日平均", 25, 2, 120}},
     .lines = {{"均价"}, {"均量"}},
     .note = "纵轴是均价，横轴是均量。曲线转动的方向显示量价配合所处的阶段。",
     .compute = [](const Input& in) { return Lines(Ma(in.Close(), in[0]), Ma(in.Lots(), in[0])); }},
    };
}
// clang-format on

} // namespace formula
