#include "terminal/quote_units/intraday/intraday_texts.h"

#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_units/intraday/intraday_painter.h"

namespace {

using Texts = std::vector<ColoredText>;
using enum ColorSlot;

ColoredText Colored(const QString& text, ColorSlot slot, bool joined = false)
{
    return {text, SchemeColor(slot), joined};
}

const char* TrendMark(const quote_snapshot& quote, const char* level = "◆")
{
    const float change = quote.last - quote.prevClose;
    return change > kMinPrice ? "▲" : change < -kMinPrice ? "▼" : level;
}

const char* IopvCaption(const stock_code_record& stock)
{
    return IsListedEtf(&stock) ? "IOPV" : "时净值";
}

const char* RatioCaption(const IntradayTraits& traits)
{
    return traits.isIndex ? "多空" : "量比";
}

void AddLegend(Texts& title, const stock_code_record& stock, const IntradayTraits& traits)
{
    if (!traits.isIndex)
        title.push_back(Colored("均线", Indicator2));
    if (g_settings.diffVolColor) {
        title.push_back(Colored("成", g_connectConfig.diffVolMode ? Volume : Up));
        title.push_back(Colored("交", g_connectConfig.diffVolMode ? DownBar : DownText, true));
        title.push_back(Colored(traits.isIndex ? "额(万元)" : "量", Unchanged, true));
    } else {
        title.push_back(Colored(traits.isIndex ? "成交额(万元)" : "成交量", Volume));
    }
    if (traits.hasIopv)
        title.push_back(Colored(IopvCaption(stock), Indicator3));
}

void AddMarketNotes(Texts& title, const stock_code_record& stock)
{
    const ds_trading_times* times = FindDsTimes(stock);
    if (times && GetDsMinuteOfDay(*times) >= kMinutesPerDay)
        title.push_back(Colored(Format("日期:%08d", GetTradingDate(times)), ChartText));
    if (const int entry = FindDsMarketIndex(stock.market); times && entry >= 0 && g_dsMarkets[entry].timeShift > 0)
        title.push_back(Colored(Format("本行情延时%d分钟", g_dsMarkets[entry].timeShift), ChartText));
}

void AddUnderlying(Texts& title, const stock_code_record& warrant)
{
    const stock_code_record* underlying = FindWarrantUnderlying(&warrant);
    if (!underlying)
        return;
    const quote_snapshot quote = g_stockTable->GetQuote(underlying);
    const char* caption = GetWarrantDirection(&warrant) == WarrantDirection::Put ? "认沽价" : "认购价";
    const QString prices = Format("%.2f%s  %s:%.2f", quote.LastOrPrevClose(),
                                  quote.last < kMinPrice ? "◆" : TrendMark(quote), caption, warrant.ExercisePrice());
    title.push_back(Colored(Format("[%s:%s]", underlying->Name(), prices), ChartText));
}

void AddOverlays(Texts& title, const IntradayChart& chart)
{
    for (int slot = 0; const OverlaySeries& overlay : chart.overlays) {
        const QColor color = OverlayColor(slot++);
        const stock_code_record* stock = g_stockTable->FindRecord(overlay.security.code, overlay.security.market);
        if (!stock)
            continue;
        const quote_snapshot quote = g_stockTable->GetQuote(stock);
        const char* format = quote.last < kMinPrice         ? "[%s]"
                             : GetPriceDecimals(stock) == 2 ? "[%s %.2f%s]"
                                                            : "[%s %.3f%s]";
        title.push_back({Format(format, stock->Name(), quote.last, TrendMark(quote)), color});
    }
}

void AddQuote(Texts& title, const stock_code_record& stock, const IntradayTraits& traits)
{
    const quote_snapshot quote = g_stockTable->GetQuote(&stock);
    if (quote.last < kMinPrice || quote.prevClose < kMinPrice)
        return;
    const float change = quote.last - quote.prevClose;
    const QColor color = PriceColor(quote.last, quote.prevClose);
    title.push_back({FormatNumber(quote.last, traits.decimals).trimmed(), color});
    title.push_back({FormatNumber(change * 100 / quote.prevClose, 2, NumberDecoration::Percent), color});
    title.push_back({TrendMark(quote, "  ") + FormatNumber(std::abs(change), traits.decimals).trimmed(), color});
    title.push_back(Colored(traits.isIndex ? "成交额" + FormatAmountShort(quote.amount).trimmed()
                                           : "现量" + FormatVolume(quote.currentVolume).trimmed(),
                            Volume));
    if (!traits.isIndex && stock.tradableShares > 1) {
        const double turnover = double(quote.volume) * stock.volumeUnit / (stock.tradableShares * 100.0);
        title.push_back(Colored("换手" + Format("%9.2f%%", turnover).trimmed(), ChartText));
    }
}

} // namespace

Texts IntradayTitle(const stock_code_record& stock, const IntradayChart& chart, TitleOptions options)
{
    const bool big = chart.size == ChartSize::Big;
    Texts title{Colored(stock.Name(), ChartText)};
    if (options.halfDay && !chart.axis.Sessions().empty()) {
        const TradeSession time = chart.axis.Sessions().front().time;
        title.push_back(
            Colored("区段" + Format("%s--%s", FormatMinuteOfDay(time.open), FormatMinuteOfDay(time.close)), ChartText));
    }
    if (big && chart.days.size() > 1)
        title.push_back(Colored(Format("最近%d日分时", chart.days.size()), Indicator1));
    else if (big && options.inAnalysisView)
        title.push_back(Colored("分时", Indicator1));
    if (big && options.wide && options.inAnalysisView)
        AddLegend(title, stock, chart.traits);
    if (chart.lowerPane == LowerPane::VolumeRatio)
        title.push_back(Colored(RatioCaption(chart.traits), Unchanged));
    if (chart.lowerPane == LowerPane::Forces)
        title.push_back(Colored(chart.traits.isIndex ? "涨跌率" : "买卖力道", Unchanged));
    if (big && chart.traits.isFutures)
        title.push_back(Colored("持仓量", Unchanged));
    if (!options.live)
        return title;

    if (big)
        AddMarketNotes(title, stock);
    if (big && options.inAnalysisView && IsWarrant(GetSecurityKind(&stock)))
        AddUnderlying(title, stock);
    AddOverlays(title, chart);
    if (!big || !options.inAnalysisView)
        AddQuote(title, stock, chart.traits);
    return title;
}

std::vector<InfoRow> DescribeMinute(const stock_code_record& stock, const IntradayChart& chart, int x)
{
    const IntradayTraits& traits = chart.traits;
    const ChartSpot spot = chart.axis.SpotAt(x);
    std::vector<InfoRow> rows;
    if (chart.days.size() > 1)
        rows.push_back({"日期", Colored(FormatMonthDay(chart.dates[spot.day]), ChartText)});
    rows.push_back({"时间", Colored(FormatMinuteOfDay(chart.axis.XToMinute(x)), ChartText)});
    const minute_point* found = chart.PointAt(spot);
    if (!found)
        return rows;

    const minute_point point = *found;
    const float prevClose = chart.days[spot.day].prevClose;
    const float largest = std::max(float(point.price), float(point.average));
    const int decimals = largest >= 100000 ? 0 : largest >= 10000 ? 1 : traits.decimals;
    const auto price = [&](float value, float reference) {
        return ColoredText{FormatNumber(value, decimals), PriceColor(value, reference)};
    };
    const auto percent = [](float change, float base) {
        return ColoredText{base < kMinPrice ? "" : FormatNumber(change * 100 / base, 2, NumberDecoration::Percent),
                           PriceColor(change, 0)};
    };
    rows.push_back({"价位", price(point.price, prevClose)});
    rows.push_back({"均价", price(point.average, prevClose)});
    rows.push_back({"涨跌", price(point.price - prevClose, 0)});
    rows.push_back({"涨幅", percent(point.price - prevClose, prevClose)});
    rows.push_back({traits.isIndex ? "成交额" : "成交量", Colored(FormatVolume(point.volume), Volume)});
    if (traits.isFutures)
        rows.push_back({"持仓量", Colored(FormatVolume(point.openInterest), Volume)});
    else if (!traits.isIndex && IsVolumeInLots(stock.market, stock.Code()))
        rows.push_back(
            {"成交额", Colored(FormatAmountShort(float(point.volume) * stock.volumeUnit * point.price), Volume)});

    if (traits.hasIopv && IsListedEtf(&stock)) {
        rows.push_back({IopvCaption(stock), price(point.iopv, prevClose)});
        rows.push_back({"溢折价", price(point.price - point.iopv, 0)});
        rows.push_back({"溢折率", percent(point.price - point.iopv, point.iopv)});
    } else if (traits.hasIopv) {
        rows.push_back({IopvCaption(stock), {FormatNumber(point.iopv, 4), PriceColor(point.iopv, prevClose)}});
    }
    if (spot.day == chart.LastDay() && chart.lowerPane == LowerPane::VolumeRatio)
        rows.push_back({RatioCaption(traits), Colored(Format("%9.2f", chart.RatioAt(spot.point)), Unchanged)});
    if (spot.day == chart.LastDay() && chart.lowerPane == LowerPane::Forces) {
        rows.push_back({traits.isIndex ? "涨家" : "委买", Colored(FormatVolume(point.bidSum), Up)});
        rows.push_back({traits.isIndex ? "跌家" : "委卖", Colored(FormatVolume(point.askSum), DownText)});
    }
    return rows;
}
