// The indicators that every chartist knows, by their published definitions.

#include "libs/formula/catalogue/studies.h"

namespace formula {
namespace {

using Output = std::vector<Line>;

// One line for each parameter.
template <int count>
Output EachParam(const Input& in, auto study)
{
    const Series close = in.Close();
    Output lines;
    for (int param = 0; param < count; ++param)
        lines.emplace_back(study(close, in[param]));
    return lines;
}

Output WithAverage(Series line, int window)
{
    Series average = Ma(line, window);
    return Lines(std::move(line), std::move(average));
}

Output Vol(const Input& in)
{
    const Series lots = in.Lots();
    return Lines(lots, Ma(lots, in[0]), Ma(lots, in[1]));
}

Output MacdOutput(const Input& in)
{
    auto [dif, dea] = Macd(in, in[0], in[1], in[2]);
    Series sticks = (dif - dea) * 2;
    return Lines(std::move(dif), std::move(dea), std::move(sticks));
}

Output Dmi(const Input& in)
{
    // The moves in price steps, and so the range.
    const Series up = Change(PriceSteps(in.High())), down = Change(PriceSteps(in.Low())) * -1;
    const Series range = Sum(TrueRange(in), in[0]) * kPriceSteps;
    const Series pdi = Sum(Max(up, 0) * (up > down), in[0]) * 100 / range;
    const Series mdi = Sum(Max(down, 0) * (down > up), in[0]) * 100 / range;
    const Series adx = Ma(Abs(mdi - pdi) / (mdi + pdi) * 100, in[1]);
    return Lines(pdi, mdi, adx, (adx + Ref(adx, in[1])) / 2);
}

Output AverageDifference(const Input& in)
{
    return WithAverage(Ma(in.Close(), in[0]) - Ma(in.Close(), in[1]), in[2]);
}

Output Fsl(const Input& in)
{
    const Series close = in.Close();
    // The slow line follows the faster, the more shares changed hands in five bars: by one per cent at least.
    const Series weight = Sum(in.Turnover(), 5) / 3;
    return Lines((Ema(close, 5) * 7 + Ema(close, 10) * 3) / 10, Dma(Ema(close, 12), If(weight > 0.01, weight, 0.01)));
}

Output Trix(const Input& in)
{
    const Series triple = Ema(Ema(Ema(in.Close(), in[0]), in[0]), in[0]);
    return WithAverage(Change(triple) / Ref(triple, 1) * 100, in[1]);
}

// How far the bars reached above a level, in per cent of how far below it.
Series Reach(const Input& in, const Series& level, int window)
{
    return Sum(Max(in.High() - level, 0), window) / Sum(Max(level - in.Low(), 0), window) * 100;
}

Output Brar(const Input& in)
{
    return Lines(Reach(in, Ref(in.Close(), 1), in[0]), Reach(in, in.Open(), in[0]));
}

Output Cr(const Input& in)
{
    const Series cr = Reach(in, Ref(in.High() + in.Low(), 1) / 2, in[0]);
    const auto shifted = [&](int window) { return Ref(Ma(cr, window), int(window / 2.5) + 1); };
    return Lines(cr, shifted(in[1]), shifted(in[2]), shifted(in[3]), shifted(in[4]));
}

// 1, 0 or -1 by the close's change; 0 at the first bar.
Series Direction(const Input& in)
{
    const Series change = Change(in.Close());
    return (change > 0) - (change < 0);
}

Output Vr(const Input& in)
{
    // An unchanged bar's volume counts half to either side.
    const Series lots = in.Lots(), direction = Direction(in);
    return WithAverage(Sum(lots + lots * direction, in[0]) / Sum(lots - lots * direction, in[0]) * 100, in[1]);
}

Output Obv(const Input& in)
{
    return WithAverage(Total(in.Lots() * Direction(in)), in[0]);
}

Output Asi(const Input& in)
{
    // In price steps, so that equal distances decide the range as equal; the swing index is in price units.
    const Series open = PriceSteps(in.Open()), high = PriceSteps(in.High()), low = PriceSteps(in.Low());
    const Series close = PriceSteps(in.Close());
    const Series lastClose = Ref(close, 1), lastOpen = Ref(open, 1);
    const Series a = Abs(high - lastClose), b = Abs(low - lastClose), c = Abs(high - Ref(low, 1));
    const Series range = If((a > b) & (a > c), a + b / 2, If((b > c) & (b > a), b + a / 2, c));
    const Series move = close - lastClose + (close - open) / 2 + lastClose - lastOpen;
    const Series swing = 16 * move / (range + Abs(lastClose - lastOpen) / 4) * Max(a, b) / kPriceSteps;
    return WithAverage(Sum(swing, in[0]), in[1]);
}

Output Emv(const Input& in)
{
    const Series volume = in.Volume(), sum = in.High() + in.Low(), range = in.High() - in.Low();
    const Series ease = 100 * Change(sum) / sum * (Ma(volume, in[0]) / volume) * range / Ma(range, in[0]);
    return WithAverage(Ma(ease, in[0]), in[1]);
}

Output Wvad(const Input& in)
{
    return WithAverage(Sum((in.Close() - in.Open()) / (in.High() - in.Low()) * in.Lots(), in[0]) / 10000, in[1]);
}

Output Williams(const Input& in)
{
    return EachParam<2>(in, [&](const Series& close, int window) {
        const Series highest = Highest(in.High(), window);
        return Ratio(highest - close, highest - Lowest(in.Low(), window), 0.5) * 100;
    });
}

Output Kdj(const Input& in)
{
    auto [k, d] = Stochastic(in, in[0], in[1], in[2]);
    Series j = 3 * k - 2 * d;
    return Lines(std::move(k), std::move(d), std::move(j));
}

Output Cci(const Input& in)
{
    const Series typical = TypicalPrice(in);
    return Lines((typical - Ma(typical, in[0])) / (0.015 * MeanDeviation(typical, in[0])));
}

Output Roc(const Input& in)
{
    return WithAverage(Momentum(in.Close(), in[0]) / Ref(in.Close(), in[0]) * 100, in[1]);
}

Output Boll(const Input& in)
{
    const Band band = Bollinger(in.Close(), in[0], in[1]);
    return Lines(band.middle, band.upper, band.lower);
}

Output Mcst(const Input& in)
{
    const Series turnover = in.Turnover();
    const Series paid = If(in.Volume() > 0, in.Amount() / in.Volume(), in.Close());
    return Lines(If(Total(turnover) > 0, Dma(paid, turnover), kNone));
}

Param Average(const char* name, const char* sentence, int window)
{
    return {name, sentence, window, 0};
}

} // namespace

// clang-format off
std::vector<Formula> ClassicIndicators()
{
    const char* const averageNote = "收盘价的简单移动平均。短期均线上穿长期均线为买入信号，下穿为卖出信号。\n参数为 0 的均线不显示。";
    return {
    {.name = "MA", .description = "均线", .group = kAverages, .style = STYLE_MAIN_CHART,
     .params = {Average("M1", "第一条：%1 日移动平均线", 5), Average("M2", "第二条：%1 日移动平均线", 10),
                Average("M3", "第三条：%1 日移动平均线", 20), Average("M4", "第四条：%1 日移动平均线", 60)},
     .lines = {{"MA1"}, {"MA2"}, {"MA3"}, {"MA4"}},
     .note = averageNote,
     .compute = [](const Input& in) { return EachParam<4>(in, Ma); }},

    {.name = "MA2", .description = "六条均线", .group = kAverages, .style = STYLE_MAIN_CHART,
     .params = {Average("M1", "第一条：%1 日移动平均线", 5), Average("M2", "第二条：%1 日移动平均线", 10),
                Average("M3", "第三条：%1 日移动平均线", 20), Average("M4", "第四条：%1 日移动平均线", 60),
                Average("M5", "第五条：%1 日移动平均线", 120), Average("M6", "第六条：%1 日移动平均线", 250)},
     .lines = {{"MA1"}, {"MA2"}, {"MA3"}, {"MA4"}, {"MA5"}, {"MA6"}},
     .note = averageNote,
     .compute = [](const Input& in) { return EachParam<6>(in, Ma); }},

    {.name = "VOL", .description = "成交量", .group = kVolume,
     .params = {Average("M1", "第一条：%1 日均量线", 5), Average("M2", "第二条：%1 日均量线", 10)},
     .lines = {{"VOLUME", LINE_VOLUME_STICKS}, {"MAVOL1"}, {"MAVOL2"}},
     .note = "以手计的成交量及其均线。价涨量增是健康的上升；价涨量缩说明追涨的意愿不足。",
     .compute = Vol},

    {.name = "MACD", .description = "平滑异同平均", .group = kTrend,
     .params = {{"SHORT", "快线：%1 日指数平均", 12, 2, 200}, {"LONG", "慢线：%1 日指数平均", 26, 2, 200},
                {"MID", "DEA：DIF 的 %1 日指数平均", 9, 2, 200}},
     .lines = {{"DIF"}, {"DEA"}, {"MACD", LINE_COLOR_STICKS}},
     .note = "DIF 是快慢两条指数平均之差，柱线是 DIF 与 DEA 之差的两倍。\n"
             "1. DIF 上穿 DEA 为买入信号，下穿为卖出信号。\n2. 股价创新高而 DIF 未创新高，行情可能反转。",
     .compute = MacdOutput},

    {.name = "DMI", .description = "趋向指标", .group = kTrend,
     .params = {{"N", "统计 %1 日的升降幅度", 14, 2, 90}, {"M", "ADX 取 %1 日平均", 6, 1, 60}},
     .lines = {{"PDI"}, {"MDI"}, {"ADX"}, {"ADXR"}},
     .note = "1. PDI 上穿 MDI 为买入信号，下穿为卖出信号。\n2. ADX 越高趋势越明显，在 50 以上掉头向下时趋势可能结束。",
     .compute = Dmi},

    {.name = "DMA", .description = "平均差", .group = kTrend,
     .params = {{"N1", "短期：%1 日均线", 10, 2, 60}, {"N2", "长期：%1 日均线", 50, 2}, {"M", "差值取 %1 日平均", 10, 2, 100}},
     .lines = {{"DIF"}, {"DIFMA"}}, .referenceValues = {0},
     .note = "短期均线与长期均线之差。DIF 上穿其均线为买入信号，下穿为卖出信号。",
     .compute = AverageDifference},

    {.name = "FSL", .description = "分水岭", .group = kTrend,
     .lines = {{"SWL"}, {"SWS"}},
     .note = "SWS 随换手的快慢跟踪股价。SWL 在 SWS 之上为强势，在其下为弱势。",
     .compute = Fsl},

    {.name = "TRIX", .description = "三重指数平均线", .group = kTrend,
     .params = {{"N", "三次 %1 日指数平均", 12, 2, 100}, {"M", "变动率取 %1 日平均", 9, 2, 100}},
     .lines = {{"TRIX"}, {"MATRIX"}}, .referenceValues = {0},
     .note = "滤去了短期波动的长线指标。TRIX 上穿其均线为买入信号，下穿为卖出信号；盘整时不宜使用。",
     .compute = Trix},

    {.name = "BRAR", .description = "情绪指标", .group = kEnergy,
     .params = {{"N", "统计 %1 日的多空力量", 26, 2, 120}},
     .lines = {{"BR"}, {"AR"}}, .referenceValues = {100},
     .note = "BR 以昨收、AR 以开盘价为界比较多空力量。BR 高于 400 或 AR 高于 180 为过热，低于 40 为过冷。",
     .compute = Brar},

    {.name = "CR", .description = "带状能量线", .group = kEnergy,
     .params = {{"N", "统计 %1 日的多空力量", 26, 2, 100}, {"M1", "第一条：%1 日均线", 10, 1, 100},
                {"M2", "第二条：%1 日均线", 20, 1, 100}, {"M3", "第三条：%1 日均线", 40, 1, 100},
                {"M4", "第四条：%1 日均线", 62, 1, 100}},
     .lines = {{"CR"}, {"MA1"}, {"MA2"}, {"MA3"}, {"MA4"}},
     .note = "以前一日的中间价为界比较多空力量，四条均线向后平移，构成支撑带和压力带。CR 低于 40 时常见底部。",
     .compute = Cr},

    {.name = "VR", .description = "成交量变异率", .group = kEnergy,
     .params = {{"N", "统计 %1 日的成交量", 26, 2, 100}, {"M", "取 %1 日平均", 6, 2, 100}},
     .lines = {{"VR"}, {"MAVR"}},
     .note = "上涨日与下跌日的成交量之比。低于 40 易形成底部，高于 450 应当警惕。",
     .compute = Vr},

    {.name = "OBV", .description = "累积能量线", .group = kVolume,
     .params = {{"M", "取 %1 日平均", 30, 2, 100}},
     .lines = {{"OBV"}, {"MAOBV"}},
     .note = "上涨日加上、下跌日减去当日的成交量。股价创新高而 OBV 未能跟上，说明上涨缺少量的支持。",
     .compute = Obv},

    {.name = "ASI", .description = "振动升降指标", .group = kTrend,
     .params = {{"M1", "累计 %1 日的振动", 26, 2, 100}, {"M2", "取 %1 日平均", 10, 2, 100}},
     .lines = {{"ASI"}, {"MASI"}},
     .note = "ASI 先于股价突破前期高点为买入信号，先于股价跌破前期低点为卖出信号。",
     .compute = Asi},

    {.name = "EMV", .description = "简易波动指标", .group = kTrend,
     .params = {{"N", "统计 %1 日的波动", 14, 2, 90}, {"M", "取 %1 日平均", 9, 2, 60}},
     .lines = {{"EMV"}, {"MAEMV"}}, .referenceValues = {0},
     .note = "较小的成交量就能推动股价上涨时 EMV 升高。上穿 0 为买入信号，下穿 0 为卖出信号。",
     .compute = Emv},

    {.name = "WVAD", .description = "威廉变异离散量", .group = kVolume,
     .params = {{"N", "累计 %1 日", 24, 2, 100}, {"M", "取 %1 日平均", 6, 2, 60}},
     .lines = {{"WVAD"}, {"MAWVAD"}}, .referenceValues = {0},
     .note = "按实体占振幅的比例累计成交量，以万手计。正值表示多方占优，负值表示空方占优。",
     .compute = Wvad},

    {.name = "RSI", .description = "相对强弱指标", .group = kSwing,
     .params = {{"N1", "第一条：%1 日强弱", 6, 2, 120}, {"N2", "第二条：%1 日强弱", 12, 2}, {"N3", "第三条：%1 日强弱", 24, 2}},
     .lines = {{"RSI1"}, {"RSI2"}, {"RSI3"}}, .axisValues = {20, 50, 80},
     .note = "涨幅占全部波动的百分比。高于 80 为超买，低于 20 为超卖；短期线在低位上穿长期线为买入信号。",
     .compute = [](const Input& in) { return EachParam<3>(in, Rsi); }},

    {.name = "WR", .description = "威廉指标", .group = kSwing,
     .params = {{"N", "第一条：%1 日", 10, 2, 100}, {"N1", "第二条：%1 日", 6, 2, 100}},
     .lines = {{"WR1"}, {"WR2"}}, .axisValues = {20, 50, 80},
     .note = "收盘价离近期最高价的距离占振幅的百分比。高于 80 为超卖，低于 20 为超买。",
     .compute = Williams},

    {.name = "SAR", .description = "抛物转向", .group = kChannel, .style = STYLE_WITH_CANDLES | STYLE_DOT_LINE,
     .params = {{"N", "起点取 %1 日的极值", 4, 1, 100}, {"STEP", "加速因子每次增加 %1 %", 2, 1, 100},
                {"MAXP", "加速因子至多 %1 %", 20, 5, 100}},
     .lines = {{"SAR"}},
     .note = "圆点是止损价位。股价升到圆点之上为买入信号，跌到圆点之下为卖出信号；盘整时信号频繁，不宜使用。",
     .compute = [](const Input& in) { return Lines(ParabolicStop(in, in[0], in[1] * 0.01, in[2] * 0.01)); }},

    {.name = "KDJ", .description = "随机指标", .group = kSwing,
     .params = {{"N", "统计 %1 日的价格区间", 9, 2, 90}, {"M1", "K：%1 日平滑", 3, 2, 30}, {"M2", "D：%1 日平滑", 3, 2, 30}},
     .lines = {{"K"}, {"D"}, {"J"}}, .axisValues = {0, 20, 50, 80, 100},
     .note = "1. D 高于 80 为超买，低于 20 为超卖。\n2. K 在低位上穿 D 为买入信号，在高位下穿 D 为卖出信号。\n"
             "3. J 高于 100 或低于 0 时股价容易反转。",
     .compute = Kdj},

    {.name = "CCI", .description = "商品路径指标", .group = kSwing,
     .params = {{"N", "统计 %1 日的偏离", 14, 2, 100}},
     .lines = {{"CCI"}}, .referenceValues = {-100, 0, 100},
     .note = "股价偏离常态的程度。上穿 100 表示进入强势，自 -100 之下回升表示弱势结束。",
     .compute = Cci},

    {.name = "ROC", .description = "变动率指标", .group = kSwing,
     .params = {{"N", "与 %1 日前比较", 12, 2, 120}, {"M", "取 %1 日平均", 6, 2, 60}},
     .lines = {{"ROC"}, {"MAROC"}}, .referenceValues = {0},
     .note = "收盘价变动的百分比。上穿 0 为买入信号，下穿 0 为卖出信号。",
     .compute = Roc},

    {.name = "MTM", .description = "动量线", .group = kSwing,
     .params = {{"N", "与 %1 日前比较", 12, 2, 120}, {"M", "取 %1 日平均", 6, 2, 60}},
     .lines = {{"MTM"}, {"MTMMA"}}, .referenceValues = {0},
     .note = "收盘价的变动。MTM 上穿其均线为买入信号，下穿为卖出信号。",
     .compute = [](const Input& in) { return WithAverage(Momentum(in.Close(), in[0]), in[1]); }},

    {.name = "BOLL", .description = "布林线", .group = kChannel, .style = STYLE_WITH_BARS,
     .params = {{"M", "中轨：%1 日均线", 20, 2, 120}, {"P", "上下轨：%1 倍标准差", 2, 1, 10}},
     .lines = {{"BOLL"}, {"UB"}, {"LB"}},
     .note = "股价多在上下轨之间运行：触及上轨易回落，触及下轨易反弹。通道收窄预示即将变盘。",
     .compute = Boll},

    {.name = "PSY", .description = "心理线", .group = kEnergy,
     .params = {{"N", "统计 %1 日中上涨的天数", 12, 2, 100}, {"M", "取 %1 日平均", 6, 2, 100}},
     .lines = {{"PSY"}, {"PSYMA"}}, .axisValues = {25, 50, 75},
     .note = "上涨天数的百分比。高于 75 为过热，低于 25 为过冷。",
     .compute = [](const Input& in) { return WithAverage(Ma(Direction(in) > 0, in[0]) * 100, in[1]); }},

    {.name = "MCST", .description = "市场成本", .group = kChannel, .style = STYLE_WITH_CANDLES,
     .lines = {{"MCST"}},
     .note = "按换手率加权的平均持仓成本，需要流通股本的数据。股价在其上方时多数持股者获利。",
     .compute = Mcst},

    {.name = "BIAS", .description = "乖离率", .group = kSwing,
     .params = {{"N1", "第一条：偏离 %1 日均线", 6, 2}, {"N2", "第二条：偏离 %1 日均线", 12, 2}, {"N3", "第三条：偏离 %1 日均线", 24, 2}},
     .lines = {{"BIAS1"}, {"BIAS2"}, {"BIAS3"}}, .referenceValues = {0},
     .note = "收盘价偏离均线的百分比。正乖离过大易回落，负乖离过大易反弹。",
     .compute = [](const Input& in) { return EachParam<3>(in, Bias); }},

    {.name = "EXPMA", .description = "指数平均线", .group = kAverages, .style = STYLE_MAIN_CHART,
     .params = {{"M1", "快线：%1 日指数平均", 12, 2}, {"M2", "慢线：%1 日指数平均", 50, 2}},
     .lines = {{"EXP1"}, {"EXP2"}},
     .note = "比简单均线更看重近期的价格。快线上穿慢线为买入信号，下穿为卖出信号。",
     .compute = [](const Input& in) { return EachParam<2>(in, Ema); }},

    {.name = "ZXNH", .description = "直线拟合", .group = kChart,
     .params = {{"N", "反向超过 %1 % 算作转折", 5, 1, 50}},
     .lines = {{"ZXNH", LINE_COLOR_STICKS}},
     .note = "波谷为 1，波峰为 -1，其余为 0。转折要由其后的走势确认，所以不能当作买卖信号。",
     .compute = [](const Input& in) { return Lines(TrendTurns(in.Close(), in[0] * 0.01)); }},
    };
}
// clang-format on

} // namespace formula
