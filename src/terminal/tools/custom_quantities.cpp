#include "terminal/tools/custom_quantities.h"

#include "terminal/core/formula/calculator.h"
#include "terminal/core/securities/ranges.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/sessions.h"

#include <array>

namespace {

using enum QuantityTab;

// clang-format off
constexpr std::array<custom_quantity, 50> kQuantities = {{
    {"总股本", 0, Base, false, "万股"},         {"流通股本", 1, Base, false, "万股"},
    {"B股/A股", 4, Base, false, "万股"},        {"H股", 5, Base, false, "万股"},
    {"总市值", 7, Base, false, "万元"},         {"流通值", 8, Base, false, "万元"},
    {"总资产", 9, Base, false, "万元"},         {"流动资产", 10, Base, false, "万元"},
    {"无形资产", 11, Base, false, "万元"},      {"长期投资", 12, Base, false, "万元"},
    {"流动负债", 13, Base, false, "万元"},      {"长期负债", 14, Base, false, "万元"},
    {"资本公积金", 15, Base, false, "万元"},    {"应收帐款", 16, Base, false, "万元"},
    {"营业利润", 17, Base, false, "万元"},      {"投资收益", 18, Base, false, "万元"},
    {"经营现金流量", 19, Base, false, "万元"},  {"总现金流量", 20, Base, false, "万元"},
    {"存货", 21, Base, false, "万元"},          {"净利润", 22, Base, false, "万元"},
    {"未分配利润", 23, Base, false, "万元"},    {"净资产(股东权益)", 24, Base, false, "万元"},
    {"每股净资产", 25, Base, false, "元"},      {"每股公积金", 26, Base, false, "元"},
    {"每股未分配", 27, Base, false, "元"},      {"每股收益", 28, Base, false, "元"},
    {"股东权益比", 29, Base, false, "%"},       {"资本公积金", 30, Base, false, "万元"},
    {"主营收入", 31, Base, false, "万元"},      {"利润总额", 32, Base, false, "万元"},
    {"税后利润", 33, Base, false, "万元"},      {"净资产收益率", 34, Base, false, "%"},
    {"现价", 40, Quote, false, "元"},           {"最高", 41, Quote, false, "元"},
    {"最低", 42, Quote, false, "元"},           {"今开", 43, Quote, false, "元"},
    {"昨收", 44, Quote, false, "元"},           {"总量", 45, Quote, false, "手"},
    {"总金额", 46, Quote, false, "元"},         {"涨幅", 47, Quote, false, "%"},
    {"振幅", 48, Quote, false, "%"},            {"市盈率", 49, Quote, false, "倍"},
    {"换手率", 50, Quote, false, "%"},          {"量比", 51, Quote, false, "倍"},
    {"上市天数", 60, Other, true, "天"},        {"KDJ中的J值", 61, Other, true, ""},
    {"RSI指标值", 62, Other, true, ""},         {"DMI中的ADX值", 63, Other, true, ""},
    {"WR指标", 64, Other, true, ""},            {"VR指标值", 65, Other, true, ""},
}};
// clang-format on

struct IndicatorLine {
    int id;
    const char* name;
    size_t line;
};
constexpr IndicatorLine kIndicatorLines[] = {
    {61, "KDJ", 2}, {62, "RSI", 0}, {63, "DMI", 2}, {64, "WR", 0}, {65, "VR", 0}};

std::optional<double> Positive(double value)
{
    return value < kMinPrice ? std::nullopt : std::optional(value);
}

// Of a whole number of shares, as the divisor of the per-share figures.
std::optional<double> PerShare(double figure, double shares, bool needsShares)
{
    if (shares > 1)
        return figure / shares;
    return needsShares ? std::nullopt : std::optional(0.0);
}

// The newest value of the indicator's line over the day bars, with its current parameters.
std::optional<double> GetIndicatorValue(const IndicatorLine& indicator, const QuantitySource& source)
{
    const int index = g_calculator.GetIndexNo(0, indicator.name);
    if (index < 0 || g_calculator.InputDataInfo(source.record.Code(), source.record.market, int(KLINE_PERIOD::Day),
                                                g_barPageSize, source.adjust) < 1)
        return std::nullopt;
    const CalcOutput output = g_calculator.Calc(0, index);
    if (indicator.line >= output.size())
        return std::nullopt;
    const float value = output[indicator.line].At(int(g_calculator.Bars().size()) - 1);
    return HasCalcValue(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> QuoteValue(int id, const stock_code_record& record, const quote_snapshot& quote)
{
    const double previous = quote.prevClose;
    switch (id) {
    case 40: return Positive(quote.last);
    case 41: return Positive(quote.high);
    case 42: return Positive(quote.low);
    case 43: return Positive(quote.open);
    case 44: return Positive(previous);
    case 45: return quote.volume == 0 ? std::nullopt : std::optional<double>(quote.volume);
    case 46: return Positive(quote.amount);
    case 47:
        if (previous <= kMinPrice)
            return std::nullopt;
        return quote.last < kMinPrice ? 0.0 : (quote.last - previous) / previous * 100;
    case 48:
        if (previous <= 0)
            return std::nullopt;
        return quote.high > kMinPrice && quote.low > kMinPrice ? (quote.high - quote.low) / previous * 100 : 0.0;
    }
    const finance_figures& figures = record.base.finance;
    if (IsIndexRecord(&record))
        return std::nullopt;
    switch (id) {
    case 49: {
        if (figures.zgb <= 1)
            return std::nullopt;
        const double months = record.base.reportMonths > 0 ? record.base.reportMonths : 12;
        const double earnings = figures.jly * 12 / months / figures.zgb;
        if (earnings <= kMinPrice || quote.last <= kMinPrice)
            return std::nullopt;
        return quote.last / earnings;
    }
    case 50:
        if (double(record.tradableShares) * 10000 <= 1)
            return std::nullopt;
        return double(quote.volume) * record.volumeUnit / (double(record.tradableShares) * 100);
    case 51: {
        const int minutes = GetElapsedTradeMinutes(GetMarketSessions(record.market));
        if (minutes <= 0 || record.averageMinuteVolume == 0)
            return std::nullopt;
        return double(quote.volume) / minutes / record.averageMinuteVolume;
    }
    }
    return std::nullopt;
}

// The quote figures of a past day, from its bar and the bars before it.
std::optional<double> HistoricQuoteValue(int id, const QuantitySource& source)
{
    const std::span<const calc_bar> bars = source.history;
    const calc_bar& day = bars.back();
    const size_t count = bars.size();
    quote_snapshot quote{};
    quote.last = day.close;
    quote.high = day.high;
    quote.low = day.low;
    quote.open = day.open;
    quote.prevClose = count > 1 ? bars[count - 2].close : 0;
    quote.volume = day.volume;
    quote.amount = day.amount;
    switch (id) {
    case 44: return count > 1 ? Positive(quote.prevClose) : std::nullopt;
    case 45: return Positive(float(day.volume));
    case 48:
        if (day.close <= kMinPrice)
            return std::nullopt;
        return day.high > kMinPrice && day.low > kMinPrice ? (day.high - day.low) / day.close * 100 : 0.0;
    case 49:
        if (source.quote.last <= kMinPrice)
            return std::nullopt;
        break;
    case 51: {
        if (count <= 5)
            break;
        double sum = 0;
        for (size_t i = count - 5; i < count; ++i)
            sum += bars[i].volume;
        return sum > 0 ? std::optional(double(day.volume) * 5 / sum) : std::nullopt;
    }
    }
    return QuoteValue(id, source.record, count > 5 || id != 51 ? quote : source.quote);
}

std::optional<double> BaseValue(int id, const stock_code_record& record, const quote_snapshot& quote, bool needsShares)
{
    const finance_figures& f = record.base.finance;
    switch (id) {
    case 0: return f.zgb;
    case 1: return record.tradableShares;
    case 4: return f.bg;
    case 5: return f.hg;
    case 7: return double(quote.last) * (f.zgb - f.hg);
    case 8: return double(quote.last) * record.tradableShares;
    case 9: return f.zzc;
    case 10: return f.ldzc;
    case 11: return f.wxzc;
    case 12: return f.cqtz;
    case 13: return f.ldfz;
    case 14: return f.cqfz;
    case 15:
    case 30: return f.zbgjj;
    case 16: return f.qtly;
    case 17: return f.yyly;
    case 18: return f.tzsy;
    case 19: return f.btsy;
    case 20: return f.yywsz;
    case 21: return f.snsytz;
    case 22: return f.jly;
    case 23: return f.wfply;
    case 24: return f.jzc;
    case 25: return f.zgb > 1 && std::abs(f.jzc) > kMinPrice ? f.jzc / f.zgb : f.tzmgjz;
    case 26: return PerShare(f.zbgjj, f.zgb, needsShares);
    case 27: return PerShare(f.wfply, f.zgb, needsShares);
    case 28: return PerShare(f.jly, f.zgb, needsShares);
    case 29:
        if (IsIndexRecord(&record) || f.zzc <= 1)
            return std::nullopt;
        return double(f.jzc) * 100 / f.zzc;
    case 31: return f.zysy;
    case 32: return f.lyze;
    case 33: return f.shly;
    case 34:
        if (IsIndexRecord(&record) || f.jzc <= 1)
            return std::nullopt;
        return double(f.jly) / f.jzc * 100;
    }
    return std::nullopt;
}

} // namespace

std::span<const custom_quantity> CustomQuantities()
{
    return kQuantities;
}

const custom_quantity* FindQuantity(int id)
{
    const auto found = std::ranges::find(kQuantities, int16_t(id), &custom_quantity::id);
    return found == kQuantities.end() ? nullptr : &*found;
}

std::optional<double> QuantityValue(int id, const QuantitySource& source)
{
    if (id == 60)
        return GetDaysSinceListing(source.stock);
    for (const IndicatorLine& indicator : kIndicatorLines) {
        if (indicator.id == id)
            return GetIndicatorValue(indicator, source);
    }
    if (id >= 40 && !source.history.empty())
        return HistoricQuoteValue(id, source);
    if (id >= 40)
        return QuoteValue(id, source.record, source.quote);
    return BaseValue(id, source.record, source.quote, source.perShareNeedsShares);
}
