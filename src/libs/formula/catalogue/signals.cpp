// The formulas whose lines are 1 or 0: selection conditions, trading systems and colour K-lines.

#include "libs/formula/catalogue/studies.h"

namespace formula {
namespace {

using Output = std::vector<Line>;

// The entries of the chart's palette.
enum Palette { kGreen = 8, kRed = 12, kMagenta = 13, kYellow = 14, kCyan = 16 };

// A system that only goes long leaves the last two, which close and open a short position, at 0.
Output Trades(const Series& buy, const Series& sell)
{
    return Lines(buy, sell, Series(buy.Size(), 0), Series(buy.Size(), 0));
}

Output CrossTrades(const Series& fast, const Series& slow)
{
    return Trades(Cross(fast, slow), Cross(slow, fast));
}

Output MaTrades(const Input& in)
{
    const Series close = in.Close();
    return CrossTrades(Ma(close, in[0]), Ma(close, in[1]));
}

Output MacdTrades(const Input& in)
{
    const MacdLines macd = Macd(in, in[0], in[1], in[2]);
    return CrossTrades(macd.dif, macd.dea);
}

// The buy line of MacdTrades alone: selections run it over the whole market.
Output MacdBuy(const Input& in)
{
    const MacdLines macd = Macd(in, in[0], in[1], in[2]);
    return Lines(Cross(macd.dif, macd.dea));
}

Output KdTrades(const Input& in)
{
    const auto [k, d] = Stochastic(in, in[0], in[1], in[1]);
    return Trades(Cross(k, d) & (d < in[2]), Cross(d, k) & (d > 100 - in[2]));
}

Output RsiTrades(const Input& in)
{
    const Series rsi = Rsi(in.Close(), in[0]);
    return Trades(Cross(rsi, in[1]), CrossBelow(rsi, 100 - in[1]));
}

Output BollTrades(const Input& in)
{
    const Band band = Bollinger(in.Close(), in[0], 2);
    return Trades(Cross(in.Close(), band.lower), Cross(band.upper, in.Close()));
}

Output SarTrades(const Input& in)
{
    return CrossTrades(in.Close(), ParabolicStop(in, in[0], in[1] * 0.01, 0.2));
}

// The condition that is a trading system's buy signal.
template <Output (*system)(const Input&)>
Output BuySignal(const Input& in)
{
    return Lines(std::move(system(in).front()));
}

Output VolumeSurge(const Input& in)
{
    return Lines((in.Volume() > Ref(Ma(in.Volume(), in[0]), 1) * in[1]) & (Change(in.Close()) > 0));
}

Series Body(const Input& in)
{
    return Abs(in.Close() - in.Open());
}

Output Doji(const Input& in)
{
    const Series range = in.High() - in.Low();
    return Lines((range > 0) & (Body(in) <= range * (in[0] * 0.01)));
}

Output Engulfing(const Input& in)
{
    const Series open = in.Open(), close = in.Close(), lastOpen = Ref(open, 1), lastClose = Ref(close, 1);
    return Lines((lastClose < lastOpen) & (open <= lastClose) & (close > lastOpen),
                 (lastClose > lastOpen) & (open >= lastClose) & (close < lastOpen));
}

Output LongCandles(const Input& in)
{
    const Series isLong = Body(in) >= in.Open() * (in[0] * 0.01);
    return Lines(isLong & (in.Close() > in.Open()), isLong & (in.Close() < in.Open()));
}

Output SideOfAverage(const Input& in)
{
    const Series average = Ma(in.Close(), in[0]);
    return Lines(in.Close() >= average, in.Close() < average);
}

// clang-format off
std::vector<Param> MaParams()
{
    return {{"SHORT", "短期：%1 日均线", 5, 1, 20}, {"LONG", "长期：%1 日均线", 20, 10, 120, 10}};
}

std::vector<Param> MacdParams()
{
    return {{"SHORT", "快线：%1 日指数平均", 12, 6, 18, 2}, {"LONG", "慢线：%1 日指数平均", 26, 20, 40, 2},
            {"M", "DEA：%1 日指数平均", 9, 3, 15, 3}};
}

std::vector<Param> KdParams()
{
    return {{"N", "统计 %1 日的价格区间", 9, 3, 30, 3}, {"M", "K 和 D 各取 %1 日平滑", 3, 2, 6},
            {"LL", "D 低于 %1 为低位", 30, 10, 50, 10}};
}

std::vector<Param> RsiParams()
{
    return {{"N", "%1 日强弱", 6, 2, 24, 2}, {"LL", "RSI 低于 %1 为超卖", 20, 10, 40, 5}};
}

std::vector<Param> SarParams()
{
    return {{"N", "起点取 %1 日的极值", 4, 2, 10, 2}, {"STEP", "加速因子每次增加 %1 %", 2, 1, 10}};
}

} // namespace

std::vector<Formula> Conditions()
{
    const std::vector<FormulaLine> signal = {{"条件"}};
    return {
    {.name = "BIAS买入", .description = "乖离率买入条件", .group = kIndicatorSignals,
     .params = {{"N", "收盘价低于 %1 日均线", 12, 2, 60}, {"LL", "达 %1 % 以上", 6, 1, 30}},
     .lines = signal, .note = "负乖离过大，股价可能反弹。",
     .compute = [](const Input& in) { return Lines(Bias(in.Close(), in[0]) < -in[1]); }},

    {.name = "SAR买入", .description = "抛物转向买入条件", .group = kIndicatorSignals, .params = SarParams(),
     .lines = signal, .note = "收盘价升到抛物转向的止损价位之上。", .compute = BuySignal<SarTrades>},

    {.name = "KDJ买入", .description = "随机指标买入条件", .group = kIndicatorSignals, .params = KdParams(),
     .lines = signal, .note = "K 在低位上穿 D。", .compute = BuySignal<KdTrades>},

    {.name = "RSI买入", .description = "相对强弱买入条件", .group = kIndicatorSignals, .params = RsiParams(),
     .lines = signal, .note = "RSI 自超卖区回升。", .compute = BuySignal<RsiTrades>},

    {.name = "MACD买入", .description = "平滑异同平均买入条件", .group = kIndicatorSignals, .params = MacdParams(),
     .lines = signal, .note = "DIF 上穿 DEA。", .compute = MacdBuy},

    {.name = "MTM买入", .description = "动量线买入条件", .group = kIndicatorSignals,
     .params = {{"N", "与 %1 日前比较", 12, 2, 60}},
     .lines = signal, .note = "动量由负转正。",
     .compute = [](const Input& in) { return Lines(Cross(Momentum(in.Close(), in[0]), 0)); }},

    {.name = "MA买入", .description = "均线买入条件", .group = kIndicatorSignals, .params = MaParams(),
     .lines = signal, .note = "短期均线上穿长期均线。", .compute = BuySignal<MaTrades>},

    {.name = "放量上涨", .description = "价涨量增", .group = kPriceAction,
     .params = {{"N", "成交量超过前 %1 日均量", 5, 2, 60}, {"M", "的 %1 倍", 2, 1, 10}},
     .lines = signal, .note = "收盘价上涨，成交量明显放大。", .compute = VolumeSurge},

    {.name = "创新高", .description = "收盘价创近期新高", .group = kPriceAction,
     .params = {{"N", "收盘价高于前 %1 日的最高价", 20, 5, 250, 5}},
     .lines = signal, .note = "收盘价突破近期的最高价。",
     .compute = [](const Input& in) { return Lines(in.Close() > Ref(Highest(in.High(), in[0]), 1)); }},

    {.name = "MA", .description = "均线多头排列", .group = kIndicatorSignals,
     .params = {{"SHORT", "短期：%1 日均线", 5, 1, 60}, {"LONG", "在 %1 日均线之上", 10, 2, 250}},
     .lines = signal, .note = "收盘价在短期均线之上，短期均线在长期均线之上。",
     .compute = [](const Input& in) {
         const Series close = in.Close(), fast = Ma(close, in[0]);
         return Lines((close > fast) & (fast > Ma(close, in[1])));
     }},
    };
}

std::vector<Formula> TradingSystems()
{
    const std::vector<FormulaLine> trades = {{"多头买入"}, {"多头卖出"}, {"空头回补"}, {"空头卖出"}};
    return {
    {.name = "MA", .description = "均线交易系统", .params = MaParams(), .lines = trades,
     .note = "短期均线上穿长期均线时买入，下穿时卖出。", .compute = MaTrades},
    {.name = "MACD", .description = "MACD交易系统", .params = MacdParams(), .lines = trades,
     .note = "DIF 上穿 DEA 时买入，下穿时卖出。", .compute = MacdTrades},
    {.name = "KDJ", .description = "随机指标交易系统", .params = KdParams(), .lines = trades,
     .note = "K 在低位上穿 D 时买入，在对称的高位下穿 D 时卖出。", .compute = KdTrades},
    {.name = "RSI", .description = "相对强弱交易系统", .params = RsiParams(), .lines = trades,
     .note = "RSI 自超卖区回升时买入，自对称的超买区回落时卖出。", .compute = RsiTrades},
    {.name = "BOLL", .description = "布林带交易系统", .params = {{"N", "中轨：%1 日均线", 20, 10, 60, 5}}, .lines = trades,
     .note = "收盘价回到下轨之上时买入，回到上轨之下时卖出。", .compute = BollTrades},
    {.name = "SAR", .description = "抛物转向交易系统", .params = SarParams(), .lines = trades,
     .note = "收盘价升到止损价位之上时买入，跌到其下时卖出。", .compute = SarTrades},
    };
}

std::vector<Formula> ColorKLines()
{
    return {
    {.name = "SZX", .description = "十字星", .params = {{"P", "实体不超过振幅的 %1 %", 10, 0, 30}},
     .lines = {{"十字星", kYellow}},
     .note = "开盘价与收盘价几乎相同，多空暂时平衡；在高位或低位出现时常是转折的先兆。", .compute = Doji},
    {.name = "CTPJ", .description = "穿头破脚",
     .lines = {{"看涨", kMagenta}, {"看跌", kGreen}},
     .note = "实体完全包住前一根方向相反的Ｋ线。看涨的为紫色，看跌的为绿色。", .compute = Engulfing},
    {.name = "CYCY", .description = "长阳长阴", .params = {{"P", "实体达开盘价的 %1 %", 3, 1, 10}},
     .lines = {{"长阳", kRed}, {"长阴", kGreen}},
     .note = "实体很长的Ｋ线，表示一方占了明显的优势。", .compute = LongCandles},
    {.name = "DKQY", .description = "多空区域", .params = {{"N", "以 %1 日均线为界", 20, 2}},
     .lines = {{"多头", kYellow}, {"空头", kCyan}},
     .note = "收盘价在均线之上的Ｋ线为黄色，在其下的为青色。", .compute = SideOfAverage},
    };
}
// clang-format on

} // namespace formula
