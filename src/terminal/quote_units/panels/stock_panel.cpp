#include "platform/format.h"
#include "platform/numbers.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_units/lists/list_unit.h"
#include "terminal/quote_units/panels/panel_painters.h"

namespace {

using enum BookSide;

bool HasTraded(const panel_values& values)
{
    return values.quote.last > kMinPrice;
}

// Empty for 0.
PanelFigure Number(float value, int decimals, const char* unit = "")
{
    return FigureIf(std::abs(value) > kMinPrice / 2, {QString::number(value, 'f', decimals) + unit});
}

PanelFigure Shares(float count)
{
    return FigureIf(count > 1, {FormatWanAmount(Saturate<int>(count))});
}

PanelFigure Range(const panel_values& values)
{
    return FigureIf(HasTraded(values), {FormatNumber(values.rangePercent, 2, NumberDecoration::Percent)});
}

PanelFigure VolumeRatio(const PanelSheet& sheet, const panel_values& values)
{
    return FigureIf(values.volumeRatio > 0, {FormatNumber(values.volumeRatio, sheet.decimals)});
}

PanelFigure CurrentVolume(const stock_code_record& stock, const quote_snapshot& quote)
{
    const int direction = quote.TradeDirection();
    PanelFigure figure = VolumeFigure(quote.currentVolume, direction == 0   ? ColorSlot::GridUp
                                                           : direction == 1 ? ColorSlot::GridDown
                                                                            : ColorSlot::GridUnchanged);
    if (IsBigOrderVolume(quote.currentVolume, &stock))
        figure.color = kBigOrderColor;
    return figure;
}

void PutSidesRow(PanelSheet& sheet, const quote_snapshot& quote)
{
    sheet.Row("外盘", VolumeFigure(quote.outerVolume, ColorSlot::Up), "内盘",
              VolumeFigure(quote.innerVolume, ColorSlot::DownText));
    sheet.Rule();
}

void PutLimitsRow(PanelSheet& sheet, const panel_values& values)
{
    sheet.Row("涨停", sheet.Price(values.upperLimit), "跌停", sheet.Price(values.lowerLimit));
}

void PutBondRows(PanelSheet& sheet, const stock_code_record& stock, const quote_snapshot& quote)
{
    const float price = quote.LastOrPrevClose();
    sheet.Row("应计利息", Number(quote.furtherPrice, 2));
    sheet.Row("结算价全价", FigureIf(price > kMinPrice, Number(price + quote.furtherPrice, 2)));
    if (stock.market == MARKET_SZ)
        sheet.Row("到期收益率", Number(quote.BondYield(), 2));
}

void PutEtfRows(PanelSheet& sheet, const panel_values& values)
{
    const float iopv = values.quote.iopv;
    const float before = values.prevIopv;
    sheet.Row("IOPV", FigureIf(iopv > kMinPrice, {FormatNumber(iopv, sheet.decimals), PriceColor(iopv, before)}),
              "昨PV", Number(before, 3));
    const auto compare = [&](const char* difference, const char* percent, float value, float base, int decimals) {
        if (value > kMinPrice && base > kMinPrice)
            sheet.Row(difference, ChangeFigure(value - base, decimals), percent,
                      PercentChangeFigure((value - base) * 100 / base));
        else
            sheet.Row(difference, {}, percent, {});
    };
    compare("PV涨", "PV幅", iopv, before, sheet.decimals);
    compare("溢价", "溢率", values.quote.last, iopv, 3);
}

QString EarningsCaption(const stock_code_record& stock)
{
    switch (Saturate<int>(stock.base.reportMonths)) {
    case 3: return "收益㈠";
    case 6: return "收益㈡";
    case 9: return "收益㈢";
    case 12: return "收益㈣";
    default: return "收益";
    }
}

// The three rows that depend on the kind of security.
void PutKindRows(PanelSheet& sheet, const stock_code_record& stock, const panel_values& values)
{
    const SecurityKind kind = GetSecurityKind(&stock);
    const quote_snapshot& quote = values.quote;
    const PanelFigure turnover = FigureIf(quote.volume > 0, {Format("%9.2f%%", values.turnover)});
    const PanelFigure capital = Shares(stock.base.finance.zgb);
    if (IsTreasuryBond(kind)) {
        PutBondRows(sheet, stock, quote);
    } else if (IsListedEtf(&stock)) {
        PutEtfRows(sheet, values);
    } else if (stock.Code().startsWith("15") || stock.Code().startsWith("16")) {
        sheet.Row("股本", capital, "换手", turnover);
        sheet.Row("时点单位净值", Number(quote.iopv, 4));
        sheet.Row("昨日单位净值", Number(quote.furtherPrice * 0.01F, 4));
    } else if (IsWarrant(kind)) {
        PutLimitsRow(sheet, values);
        sheet.Row("换手", turnover, "杠杆", Number(values.warrant.gearing, 2));
        sheet.Row("价值", Number(values.warrant.intrinsicValue, 3), "溢价", Number(values.warrant.premium, 2, "%"));
    } else {
        const float assets = values.netAssets;
        const float price = quote.LastOrPrevClose();
        if (IsFund(kind))
            sheet.Row("溢价", assets > kMinPrice ? Number((price - assets) * 100 / assets, 1, "%") : PanelFigure(),
                      "股本", capital);
        else
            sheet.Row("市盈", {values.priceEarnings > 0 ? Format("%9.1f", values.priceEarnings) : "--- "}, "股本",
                      capital);
        sheet.Row("换手", turnover, "流通", Shares(stock.tradableShares));
        sheet.Row(IsFund(kind) ? "净值" : "净资", Number(assets, 2), EarningsCaption(stock),
                  Number(values.earnings, 2));
    }
}

void PutLevels(PanelSheet& sheet, const OrderBook& book, const OrderBook& oldBook, BookSide side)
{
    PanelSheet::ForEachLevel(book, side, [&](int position, BookLevel level) {
        const bool followed = g_settings.showMmpChg && level.price > kMinPrice && level.volume > 0;
        sheet.BookRow(LevelCaption(side, position), sheet.Price(level.price), CountFigure(level.volume),
                      CountChangeFigure(followed ? VolumeChange(oldBook, book, side, position) : 0));
    });
}

void PutBook(PanelSheet& sheet, const OrderBook& book, const OrderBook& oldBook)
{
    if (!g_settings.pillarBsChart && g_settings.showJunj == 0) {
        const bool any = book != OrderBook(quote_snapshot{});
        const int64_t difference = book.Difference();
        sheet.Row("委比", FigureIf(any, PercentChangeFigure(book.Ratio())), "委差",
                  FigureIf(any, {FormatVolume(difference),
                                 SchemeColor(difference >= 0 ? ColorSlot::Up : ColorSlot::DownText)}));
        sheet.Rule();
    }
    for (const BookSide side : {Ask, Bid}) {
        if (g_settings.pillarBsChart) {
            sheet.y += 5;
            sheet.Bars(book, side);
            sheet.y += 4;
        } else {
            PutLevels(sheet, book, oldBook, side);
        }
        sheet.Rule();
    }
}

void PutBigLevels(PanelSheet& sheet, const OrderBook& book, BookSide side)
{
    PanelSheet::ForEachLevel(book, side, [&](int position, BookLevel level) {
        const bool best = position == 0;
        if (best)
            sheet.Caption(3, side == Bid ? "买盘" : "卖盘");
        sheet.Caption(sheet.width / 6 + 7, LevelCaption(side, position).right(1));
        sheet.canvas.SelectFont(best ? KitFont::Digits21 : KitFont::Message);
        const int priceCell = sheet.width / 6 + 25;
        sheet.Put(priceCell, sheet.CellWidth(), sheet.Price(level.price), best ? -3 : 0);
        sheet.canvas.SelectFont(best ? KitFont::Digits20 : KitFont::Message);
        sheet.PutFrom(priceCell + sheet.CellWidth() + PanelSheet::kGap, sheet.RightCell(), sheet.CellWidth(),
                      CountFigure(level.volume), best ? -1 : 0);
        sheet.canvas.SelectFont(KitFont::Message);
        sheet.y += best ? 19 : 18;
    });
}

} // namespace

void PaintStockPanel(PanelSheet& sheet, const stock_code_record& stock, const panel_values& values,
                     const OrderBook& oldBook, bool reduced)
{
    const quote_snapshot& quote = values.quote;
    if (!reduced)
        PutBook(sheet, values.book, oldBook);

    const bool traded = HasTraded(values);
    sheet.Row("现价", sheet.Price(quote.last), "今开", sheet.Price(quote.open));
    sheet.Row("涨跌", FigureIf(traded, ChangeFigure(values.change, sheet.decimals)), "最高", sheet.Price(quote.high));
    sheet.Row("涨幅", FigureIf(traded, PercentChangeFigure(values.changePercent)), "最低", sheet.Price(quote.low));
    if (reduced || (g_settings.showJunj > 0 && !g_settings.pillarBsChart)) {
        if (g_settings.showJunj == 2)
            sheet.Row("振幅", Range(values), "金额",
                      FigureIf(quote.amount > 0, {FormatAmountShort(quote.amount), SchemeColor(ColorSlot::Volume)}));
        else
            sheet.Row("现量", CurrentVolume(stock, quote), "均价", FigureIf(traded, sheet.Price(values.average)));
    }
    sheet.Row("总量", VolumeFigure(quote.volume), "量比", VolumeRatio(sheet, values));
    if (reduced) {
        PutLimitsRow(sheet, values);
        const uint32_t trades = quote.tradeCount;
        sheet.Row("总笔", {trades ? FormatVolume(trades) : "--- "}, "每笔",
                  {trades ? Format("%.1f", double(quote.volume) / trades) : "--- "});
    }
    PutSidesRow(sheet, quote);
    PutKindRows(sheet, stock, values);
}

void PaintBigStockPanel(PanelSheet& sheet, const stock_code_record& stock, const panel_values& values)
{
    const quote_snapshot& quote = values.quote;
    sheet.Row("现量", CurrentVolume(stock, quote), "总量", VolumeFigure(quote.volume, ColorSlot::ChartText));
    sheet.Rule();
    PutBigLevels(sheet, values.book, Ask);
    if (values.book != OrderBook(quote_snapshot{}) && sheet.Fits()) {
        const int bids = qRound(float(sheet.width) * (values.book.Ratio() + 100) / 200);
        sheet.canvas.FillBar(RectOf(0, sheet.y - 1, bids, sheet.y + 2), KitFill::UpText);
        sheet.canvas.FillBar(RectOf(bids, sheet.y - 1, sheet.width, sheet.y + 2), KitFill::DownText);
    }
    sheet.y += 3;
    PutBigLevels(sheet, values.book, Bid);
    sheet.Rule();

    const float marketValue = quote.LastOrPrevClose() * (stock.base.finance.zgb - stock.base.finance.hg) * 10000;
    sheet.Row("今开", sheet.Price(quote.open), "均价", FigureIf(HasTraded(values), sheet.Price(values.average)));
    sheet.Row("最高", sheet.Price(quote.high), "量比", VolumeRatio(sheet, values));
    sheet.Row("最低", sheet.Price(quote.low), "市值", FigureIf(marketValue > 0, {FormatAmountShort(marketValue)}));
    PutSidesRow(sheet, quote);
    PutKindRows(sheet, stock, values);
}

void PaintBigHeader(PanelSheet& sheet, const stock_code_record& stock, const panel_values& values)
{
    using enum SecurityKind;
    const quote_snapshot& quote = values.quote;
    if (quote.prevClose < kMinPrice)
        return;
    Canvas& canvas = sheet.canvas;
    const bool index = IsIndexRecord(&stock);
    const float price = quote.LastOrPrevClose();
    const int y = index ? 32 : 30;
    const auto restoreFont = qScopeGuard([&] { canvas.SelectFont(KitFont::Message); });
    canvas.SelectFont(KitFont::Digits21);
    int x = 3 + canvas.PrintPrice(2, y, price, quote.prevClose, sheet.decimals).width();
    if (const SecurityKind kind = GetSecurityKind(&stock); IsAShare(kind) || IsBShare(kind) || kind == SzThirdBoard) {
        canvas.SelectFont(KitFont::Message);
        x += canvas.PrintText(x, y + 4, PriceColor(price, quote.prevClose), "元").width();
    }
    if (index && !HasTraded(values))
        return;

    // In the smaller font where the large one would run the three figures into each other.
    const QString arrow = values.change > kMinPrice ? "▲" : values.change < -kMinPrice ? "▼" : "";
    const QString change =
        (sheet.decimals == 3 && price >= 10 ? "" : arrow) + FormatNumber(values.change, sheet.decimals).trimmed();
    const QString percent = FormatNumber(values.changePercent, 2, NumberDecoration::Sign).trimmed() + "%";
    const bool crowded = x + g_drawKit.GetFont(KitFont::Digits20).Width(change + percent) + 8 > sheet.width;
    canvas.SelectFont(crowded ? KitFont::Chart : KitFont::Digits20);
    const QColor color = PriceColor(values.change, 0);
    const int top = y + (crowded ? 6 : 2);
    const int end = sheet.width - 2 - canvas.PrintTextRight(0, top, color, sheet.width - 2, percent).width();
    canvas.PrintText((x + end - canvas.Font().Width(change)) / 2, top, color, change);
}

void PaintIndexPanel(PanelSheet& sheet, IndexScope scope, const panel_values& values, const index_panel_values& market,
                     bool big)
{
    constexpr const char* kValueCaptions[] = {"深总市值", "沪总市值", "沪深市值"};
    constexpr const char* kTurnoverCaptions[] = {"深证换手", "上证换手", "沪深换手"};
    constexpr const char* kClassCaptions[] = {"Ａ股成交", "Ｂ股成交", "国债成交", "基金成交",
                                              "权证成交", "债券成交", "其它成交"};
    const quote_snapshot& quote = values.quote;
    const bool traded = HasTraded(values);
    const QColor volumeColor = SchemeColor(ColorSlot::Volume);
    const auto amount = [&](float value) { return FigureIf(traded, {FormatWanText(value), volumeColor}); };

    if (big) {
        sheet.HalfRow(kValueCaptions[int(scope)], FigureIf(traded, {FormatAmountShort(market.marketValue)}));
        sheet.Rule();
    }
    if (scope == IndexScope::Both)
        sheet.HalfRow("沪深成交", FigureIf(traded, {FormatAmountShort(market.marketAmount), volumeColor}));
    for (size_t i = 0; i < market.classAmounts.size(); ++i)
        sheet.HalfRow(kClassCaptions[i], amount(market.classAmounts[i]));
    sheet.Rule();

    if (!big)
        sheet.HalfRow("最新指数", sheet.Price(quote.last));
    sheet.HalfRow("今日开盘", sheet.Price(quote.open));
    sheet.HalfRow("昨日收盘", sheet.Price(quote.prevClose));
    if (!big) {
        sheet.HalfRow("指数涨跌", FigureIf(traded, ChangeFigure(values.change, sheet.decimals)));
        sheet.HalfRow("指数涨幅", FigureIf(traded, PercentChangeFigure(values.changePercent)));
    }
    sheet.HalfRow("指数振幅", Range(values));
    sheet.HalfRow("总成交量", CountFigure(quote.volume));
    sheet.HalfRow("总成交额", FigureIf(quote.amount > 0, amount(quote.amount)));
    sheet.HalfRow("最高指数", sheet.Price(quote.high));
    sheet.HalfRow("最低指数", sheet.Price(quote.low));
    sheet.HalfRow(kTurnoverCaptions[int(scope)], FigureIf(quote.volume > 0, {Format("%9.2f%%", market.turnover)}));
    if (scope != IndexScope::Both) {
        sheet.Rule(3);
        sheet.Row("涨家数", CountFigure(quote.RisingCount(), ColorSlot::Up), "跌家数",
                  CountFigure(quote.FallingCount(), ColorSlot::DownText));
    }
}
