#include "libs/formula/calc_data.h"
#include "terminal/controls/draw/field_list.h"
#include "terminal/core/securities/ds_markets.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/quote_units/panels/panel_painters.h"

#include <bit>

namespace {

using enum FieldKind;

constexpr int kIndexFuturesMarket = 47;
constexpr int kThreeLevelMarket = 38;

field_row Field(const QString& caption, FieldKind kind, bool present, float value)
{
    return {.caption = caption, .kind = kind, .value = present ? value : std::bit_cast<float>(CALC_NO_VALUE)};
}

field_row PriceField(const QString& caption, float price)
{
    return Field(caption, Price, price > kMinPrice, price);
}

field_row CountField(const QString& caption, FieldKind kind, int64_t count)
{
    return {.caption = caption, .kind = kind, .count = count ? int(count) : int(CALC_NO_VALUE)};
}

// The rows of an additional-market security, which depend on its category.
class DsRows {
public:
    explicit DsRows(const stock_code_record& stock)
        : m_stock(stock), m_quote(g_stockTable->GetDsQuote(&stock)), m_extra(g_stockTable->GetDsQuoteExtra(&stock))
    {
        using enum MarketCategory;
        if (stock.category == Futures)
            stock.market == kIndexFuturesMarket ? AddIndexFutures() : AddCommodityFutures();
        else if (stock.category == Foreign && stock.market == kThreeLevelMarket)
            AddShare(3, ChangePercent, 23, 8);
        else if (stock.category == Index || stock.category == Foreign || IsIndexRecord(&stock))
            AddOneColumn(CountField("总量", Volume, m_quote.volume), AmountField("成交额"));
        else if (stock.category == Forex)
            AddOneColumn(PriceField("买入", m_quote.bidPrice[0]), PriceField("卖出", m_quote.askPrice[0]));
        else if (stock.category == HongKong)
            AddShare(kBookLevels, Percent, 19, 5);
        else
            AddGeneral();
    }

    std::vector<field_row> rows;
    int rowHeight = 20;
    int separatorHeight = 6;

private:
    bool HasTraded() const { return m_quote.last > kMinPrice; }
    float Reference() const { return m_quote.prevClose > kMinPrice ? m_quote.prevClose : m_quote.open; }

    field_row PercentField(const QString& caption, FieldKind kind, float difference) const
    {
        const bool known = HasTraded() && Reference() > kMinPrice;
        return Field(caption, kind, known, known ? difference * 100 / Reference() : 0);
    }
    field_row ChangeField() const { return Field("涨跌", Change, HasTraded(), m_quote.last - m_quote.prevClose); }
    field_row RiseField() const { return PercentField("涨幅", ChangePercent, m_quote.last - Reference()); }
    field_row RangeField(FieldKind kind) const { return PercentField("振幅", kind, m_quote.high - m_quote.low); }
    field_row AmountField(const QString& caption) const
    {
        return Field(caption, Amount, m_quote.amount > 0, m_quote.amount);
    }
    field_row AverageField() const
    {
        float average = m_extra.futures.averagePrice;
        if (average < kMinPrice && m_quote.volume > 0)
            average = m_quote.amount / float(m_quote.volume) * 0.01F;
        return PriceField("均价", average > m_quote.high || average < m_quote.low ? m_quote.prevClose : average);
    }

    void Line(field_row left, field_row right)
    {
        right.column = FieldColumn::Right;
        rows.insert(rows.end(), {std::move(left), std::move(right)});
    }
    // The caption at the left edge, the value at the right.
    void Line(field_row field)
    {
        const QString caption = std::exchange(field.caption, {});
        Line({.caption = caption, .kind = Text}, std::move(field));
    }
    void Rule() { rows.emplace_back(); }

    void AddBalance(int levels)
    {
        const OrderBook book(m_quote, levels);
        Line(Field("委比", ChangePercent, HasTraded(), book.Ratio()),
             CountField("委差", Volume, HasTraded() ? book.Difference() : 0));
        Rule();
    }

    void AddBook(int levels)
    {
        for (const BookSide side : {BookSide::Ask, BookSide::Bid}) {
            PanelSheet::ForEachLevel(OrderBook(m_quote, levels), side, [&](int position, BookLevel level) {
                const bool present = level.volume > 0 && level.price > kMinPrice;
                field_row price = Field(LevelCaption(side, position), PriceAndCount, present, level.price);
                if (m_stock.category == MarketCategory::HongKong)
                    price.count = side == BookSide::Bid ? m_extra.bidOrders[position] : m_extra.askOrders[position];
                Line(price, CountField({}, Volume, level.volume));
            });
            if (levels > 1 || side == BookSide::Bid)
                Rule();
        }
    }

    void AddPrices(const QString& lastCaption, const field_row& beside)
    {
        Line(PriceField(lastCaption, m_quote.last), beside);
        Line(ChangeField(), PriceField("最高", m_quote.high));
        Line(RiseField(), PriceField("最低", m_quote.low));
    }

    void AddVolumes()
    {
        Line(CountField("总量", Volume, m_quote.volume), CountField("现量", Volume, m_quote.currentVolume));
    }
    void AddSides()
    {
        Line(CountField("外盘", UpVolume, m_quote.outerVolume), CountField("内盘", DownVolume, m_quote.innerVolume));
    }
    void AddMarket()
    {
        Rule();
        Line({.caption = "市场", .kind = Text, .text = GetDsCategoryText(&m_stock)});
    }

    void AddOpenInterest()
    {
        Line(CountField("总量", Count, m_quote.volume), AverageField());
        Line(CountField("持仓", Count, m_quote.openInterest),
             CountField("仓差", Count, int64_t(m_quote.openInterest) - m_extra.futures.prevOpenInterest));
    }

    void AddOpenings()
    {
        Rule();
        Line(CountField("开仓", Count, m_quote.openingVolume),
             CountField("平仓", Count, int64_t(m_quote.volume) - m_quote.openingVolume));
    }

    void AddCommodityFutures()
    {
        const ds_futures_figures figures = m_extra.futures;
        rowHeight = 22;
        AddBalance(1);
        AddBook(1);
        AddPrices("最新", PriceField("今开", m_quote.open));
        Line(CountField("现量", Volume, m_quote.currentVolume), PriceField("昨结", figures.prevSettlement));
        AddOpenInterest();
        Line(RangeField(Percent), CountField("增仓", Count, HasTraded() ? m_quote.openInterestChange : 0));
        AddOpenings();
        Line(CountField("多开", Count, figures.longOpening), CountField("多平", Count, figures.longClosing));
        Line(CountField("空开", Count, figures.shortOpening), CountField("空平", Count, figures.shortClosing));
        Rule();
        AddSides();
        AddMarket();
    }

    void AddIndexFutures()
    {
        const ds_futures_figures figures = m_extra.futures;
        rowHeight = 18;
        AddBook(kBookLevels);
        AddPrices("最新", PriceField("今开", m_quote.open));
        Line(PriceField("结算", m_quote.settlementPrice), PriceField("昨结", figures.prevSettlement));
        Line(Field("虚实", Number, HasTraded(), figures.basis), Field("昨虚", Number, HasTraded(), figures.prevBasis));
        AddOpenInterest();
        AddOpenings();
        AddSides();
    }

    void AddShare(int levels, FieldKind rangeKind, int height, int separator)
    {
        rowHeight = height;
        separatorHeight = separator;
        const float expected =
            float(GetElapsedTradeMinutes(GetTradingSessions(&m_stock))) * m_extra.futures.averageMinuteVolume;
        const bool comparable = expected > kMinPrice;
        AddBalance(levels);
        AddBook(levels);
        AddPrices("现价", PriceField("今开", m_quote.open));
        AddVolumes();
        Line(AmountField("总额"), AverageField());
        Line(Field("量比", Ratio, comparable, comparable ? float(m_quote.volume) / expected : 0),
             RangeField(rangeKind));
        Rule();
        AddSides();
    }

    void AddOneColumn(const field_row& first, const field_row& second)
    {
        rowHeight = 30;
        separatorHeight = 8;
        for (const field_row& field :
             {PriceField("现价", m_quote.last), ChangeField(), RiseField(), RangeField(ChangePercent)})
            Line(field);
        Rule();
        Line(PriceField("前收", m_quote.prevClose));
        Line(PriceField("今开", m_quote.open));
        Line(PriceField("最高", m_quote.high));
        Line(PriceField("最低", m_quote.low));
        Rule();
        Line(first);
        Line(second);
        AddMarket();
    }

    void AddGeneral()
    {
        AddBalance(kBookLevels);
        AddBook(kBookLevels);
        AddPrices("现价", PriceField("前收", m_quote.prevClose));
        Line(RangeField(ChangePercent), PriceField("今开", m_quote.open));
        AddVolumes();
        AddMarket();
    }

    const stock_code_record& m_stock;
    const quote_snapshot m_quote;
    const ds_quote_extra m_extra;
};

} // namespace

void PaintDsPanel(PanelSheet& sheet, const stock_code_record& stock)
{
    const DsRows list(stock);
    sheet.y =
        DrawFieldList(sheet.canvas, {sheet.width - 1, sheet.y, sheet.bottom, list.rowHeight, list.separatorHeight},
                      list.rows, sheet.decimals, sheet.prevClose);
}
