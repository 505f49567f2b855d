#include "terminal/quote_units/panels/panel_values.h"

#include "terminal/core/securities/market_statistics.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/sessions.h"

#include <cmath>

namespace {

struct MarketCodes {
    int market;
    const char* whole;
    const char* aShares;
    const char* bShares;
};
constexpr MarketCodes kMarketCodes[] = {{MARKET_SZ, "399001", "399002", "399003"},
                                        {MARKET_SH, "999999", "999998", "999997"}};

std::span<const MarketCodes> CodesOf(IndexScope scope)
{
    return scope == IndexScope::Both ? std::span<const MarketCodes>(kMarketCodes)
                                     : std::span(&kMarketCodes[int(scope)], 1);
}

bool SamePrice(float a, float b)
{
    return std::abs(a - b) < kMinPrice;
}

int64_t TotalVolume(const std::vector<BookLevel>& levels)
{
    int64_t total = 0;
    for (const BookLevel& level : levels)
        total += level.volume;
    return total;
}

float PreviousIopv(const stock_code_record& stock, const quote_snapshot& quote)
{
    if (stock.market == MARKET_SZ)
        return IsListedEtf(&stock) ? quote.furtherPrice * 0.01F : 0;
    const etf_entry* etf = FindEtf(&stock);
    return etf ? g_stockTable->GetQuoteByCode(etf->referenceCode, etf->market).prevClose : 0;
}

void AddShareFigures(panel_values& values, const stock_code_record& stock)
{
    const finance_figures finance = stock.base.finance;
    if (stock.tradableShares > 1)
        values.turnover = float(values.quote.volume) * stock.volumeUnit / (stock.tradableShares * 100);
    if (finance.zgb <= 1)
        return;
    values.netAssets = SamePrice(finance.jzc, 0) ? finance.tzmgjz : finance.jzc / finance.zgb;
    values.earnings = finance.jly / finance.zgb;
    const float yearly = stock.base.reportMonths > 0 ? values.earnings * 12 / stock.base.reportMonths : 0;
    if (yearly > kMinPrice)
        values.priceEarnings = values.quote.LastOrPrevClose() / yearly;
}

} // namespace

OrderBook::OrderBook(const quote_snapshot& quote, int levels)
{
    for (int i = 0; i < levels; ++i) {
        bids.push_back({quote.bidPrice[i], quote.bidVolume[i]});
        asks.push_back({quote.askPrice[i], quote.askVolume[i]});
    }
}

OrderBook::OrderBook(const quote_snapshot& quote, const quote_extra& extra) : OrderBook(quote)
{
    for (int i = 0; i < kBookLevels; ++i) {
        bids.push_back({extra.bidPrice[i], extra.bidVolume[i]});
        asks.push_back({extra.askPrice[i], extra.askVolume[i]});
    }
}

bool OrderBook::IsLocked() const
{
    return !bids.empty() && SamePrice(bids[0].price, asks[0].price);
}

int64_t OrderBook::Difference() const
{
    return TotalVolume(bids) - TotalVolume(asks);
}

float OrderBook::Ratio() const
{
    const int64_t all = TotalVolume(bids) + TotalVolume(asks);
    return all ? float(Difference()) * 100 / float(all) : 0;
}

int64_t VolumeChange(const OrderBook& old, const OrderBook& book, BookSide side, int level)
{
    if (old.bids.empty() || old.IsLocked())
        return 0;
    const BookLevel now = (side == BookSide::Bid ? book.bids : book.asks)[level];
    for (const BookLevel& before : side == BookSide::Bid ? old.bids : old.asks)
        if (SamePrice(before.price, now.price))
            return int64_t(now.volume) - before.volume;
    return book.IsLocked() ? 0 : now.volume;
}

panel_values ComputePanelValues(const stock_code_record& stock, const quote_snapshot& given)
{
    panel_values values;
    values.quote = given;
    values.book = OrderBook(given);
    quote_snapshot& quote = values.quote;
    if (quote.last < kMinPrice && !IsIndexRecord(&stock) && values.book.IsLocked())
        quote.last = quote.bidPrice[0];
    if (quote.last > kMinPrice)
        values.change = quote.last - quote.prevClose;
    if (quote.prevClose > kMinPrice) {
        values.changePercent = values.change / quote.prevClose * 100;
        if (quote.high > kMinPrice && quote.low > kMinPrice)
            values.rangePercent = (quote.high - quote.low) / quote.prevClose * 100;
    }
    values.average = GetAveragePrice(&stock, given);
    if (const int minutes = GetElapsedTradeMinutes(GetMarketSessions(stock.market));
        minutes > 0 && stock.averageMinuteVolume > 0)
        values.volumeRatio = float(quote.volume) / float(minutes) / float(stock.averageMinuteVolume);

    AddShareFigures(values, stock);
    values.upperLimit = CalcPriceLimit(&stock, quote.prevClose, PriceLimit::Upper);
    values.lowerLimit = CalcPriceLimit(&stock, quote.prevClose, PriceLimit::Lower);
    values.prevIopv = PreviousIopv(stock, quote);
    if (IsWarrant(GetSecurityKind(&stock)))
        values.warrant = CalcWarrantMeasures(&stock, given);
    return values;
}

IndexScope GetIndexScope(const stock_code_record& index)
{
    if (index.Code() == "399300" || index.Code() == "000300")
        return IndexScope::Both;
    return index.market == MARKET_SH ? IndexScope::Shanghai : IndexScope::Shenzhen;
}

StockList MarketIndexes(IndexScope scope)
{
    StockList indexes;
    for (const MarketCodes& codes : CodesOf(scope))
        for (const char* code : {codes.whole, codes.aShares, codes.bShares})
            if (const StockIndex index = g_stockTable->FindIndex(code, codes.market); index != kNoStock)
                indexes.push_back(index);
    return indexes;
}

index_panel_values ComputeIndexValues(IndexScope scope)
{
    index_panel_values values;
    float volume = 0;
    for (const MarketCodes& codes : CodesOf(scope)) {
        const auto quoteOf = [&](const char* code) { return g_stockTable->GetQuoteByCode(code, codes.market); };
        const quote_snapshot whole = quoteOf(codes.whole);
        const std::array<float, 7> amounts{quoteOf(codes.aShares).amount,
                                           quoteOf(codes.bShares).amount,
                                           whole.bidPrice[2],
                                           whole.bidPrice[0],
                                           whole.askPrice[0],
                                           whole.bidPrice[1],
                                           whole.askPrice[1]};
        std::ranges::transform(values.classAmounts, amounts, values.classAmounts.begin(), std::plus());
        values.marketAmount += whole.amount;
        volume += float(whole.volume);
    }
    const MarketStatistics size = CalcMarketStatistics(int(scope));
    values.marketValue = size.totalValue * 10000;
    if (size.floatingShares * 10 > 1)
        values.turnover = volume / size.floatingShares;
    return values;
}
