#include "terminal/quote_units/history/day_figures_unit.h"

#include "platform/format.h"
#include "platform/numbers.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/quote_units/lists/day_report_unit.h"

void CHiskUnit::SetDay(const HistoryDay& day)
{
    m_day = day;
    Invalidate();
}

std::vector<CHiskUnit::Figure> CHiskUnit::Figures() const
{
    const stock_code_record& stock = *Record();
    const kline_bar& bar = m_day.bar;
    const float before = m_day.prevClose;
    const bool hasBefore = before > kMinPrice;
    const ShareCapital capital = g_stockInfo.GetCapitalAtDate(&stock, bar.date);
    const std::optional<double> turnover = BarTurnover(stock, bar, capital.tradable);
    const auto price = [this](float value) { return Format(PriceDecimals() == 3 ? "%9.3f" : "%9.2f", value); };
    const auto percent = [&](float change) { return hasBefore ? Format("%6.2f%%", change * 100 / before) : QString(); };
    const QString volume = IsVolumeInLots(stock.market, stock.Code()) && stock.volumeUnit > kMinPrice
                               ? Format("%u手", Saturate<uint32_t>(bar.volume / double(stock.volumeUnit)))
                               : Format("%u", bar.volume);

    std::vector<Figure> figures{
        {"开盘价", price(bar.open)},
        {"最高价", price(bar.high)},
        {"最低价", price(bar.low)},
        {"收盘价", price(bar.close)},
        {"成交量", IsIndex() ? "" : volume},
        {"成交额", FormatAmount(bar.amount)},
        {},
        {"涨跌", hasBefore ? price(bar.close - before) : ""},
        {"涨幅", percent(bar.close - before)},
        {"振幅", percent(bar.high - bar.low)},
        {},
        {"换手率", turnover ? Format("%6.2f%%", *turnover) : ""},
        {"总股本", capital.tradable > 1 ? FormatWanAmount(Saturate<int>(capital.total)) : ""},
        {"流通股", capital.total * 10 > 1 ? FormatWanAmount(Saturate<int>(capital.tradable)) : ""},
    };
    if (IsIndex())
        figures.insert(figures.end(),
                       {{}, {"涨家数", Format("%u", bar.risingCount)}, {"跌家数", Format("%u", bar.fallingCount)}});
    return figures;
}

void CHiskUnit::Draw(Canvas& canvas)
{
    constexpr int kMargin = 10;
    if (!Record())
        return;
    canvas.DrawLine(0, 0, 0, height());
    canvas.SelectFont(KitFont::Message);
    const QColor color = SchemeColor(ColorSlot::ChartText);
    for (int y = 5; const Figure& figure : Figures()) {
        if (figure.caption.isEmpty()) {
            canvas.DrawLine(0, y, width(), y);
            y += 4;
            continue;
        }
        canvas.PrintText(kMargin, y, color, figure.caption);
        canvas.PrintTextRight(0, y, color, width() - kMargin, figure.value);
        y += canvas.Font().Height() + 4;
    }
}
