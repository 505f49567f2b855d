#include "terminal/core/securities/prices.h"

#include "platform/format.h"
#include "platform/numbers.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"

#include <algorithm>

namespace {

bool CodeStartsWithAny(const stock_code_record& record, std::initializer_list<QByteArrayView> prefixes)
{
    const QByteArrayView code = record.code.View();
    return std::ranges::any_of(prefixes, [code](QByteArrayView prefix) { return code.startsWith(prefix); });
}

// A high price gives up decimals, so that it fits its column.
int DsPriceDecimals(const stock_code_record& record)
{
    const float price = record.prevClose;
    if (record.category == MarketCategory::Index)
        return price > 10000 ? 1 : 2;
    if (record.category == MarketCategory::HongKong && price > 4000)
        return 0;
    int decimals = record.dsDecimals;
    if (decimals == 3 && price > 999.999F)
        decimals = 2;
    if (decimals == 2 && price > 9999.99F)
        decimals = 1;
    return decimals;
}

bool HasThreeDecimals(const stock_code_record& record)
{
    if (CodeStartsWithAny(record, {"42", "15", "16", "17", "18", "5", "03", "08"}))
        return true;
    if (record.market == MARKET_SZ)
        return CodeStartsWithAny(record, {"131"});
    return record.market == MARKET_SH && CodeStartsWithAny(record, {"2", "9"}) && record.code.View() < "998999";
}

float IndexAverage(const quote_snapshot& quote)
{
    constexpr float kMinPoints = 0.01F;
    if (quote.furtherPrice >= kMinPoints)
        return quote.furtherPrice;
    return quote.askPrice[2] > kMinPoints ? quote.askPrice[2] : quote.prevClose;
}

double IntPriceScale(const stock_code_record* record, int decimals)
{
    if (decimals == 4 || (record && record->category == MarketCategory::Forex && decimals != 5))
        return 1e4;
    return decimals == 5 ? 1e5 : 1e3;
}

} // namespace

int GetPriceDecimals(const stock_code_record* record)
{
    if (!record)
        return 0;
    if (IsDsMarket(record->market) && record->position >= DS_INDEX_BASE) {
        const stock_code_record* stored = g_stockTable->GetDsRecord(record->position);
        return stored ? DsPriceDecimals(*stored) : 0;
    }
    return !IsIndexRecord(record) && HasThreeDecimals(*record) ? 3 : 2;
}

int ShownPriceDecimals(const stock_code_record* record)
{
    return GetPriceDecimals(record) == 3 ? 3 : 2;
}

QString FormatPrice(const stock_code_record* record, double price, int width)
{
    return Format("%*.*f", width, ShownPriceDecimals(record), price);
}

float GetAveragePrice(const stock_code_record* record, const quote_snapshot& quote)
{
    constexpr float kSmallest = 0.001F;
    if (!record || !IsMainMarket(record->market))
        return kSmallest;
    if (IsIndexRecord(record))
        return IndexAverage(quote);
    // A repo's price is a rate, which has nothing to do with its amount.
    if (IsRepo(GetSecurityKind(record)))
        return quote.last;
    const double shares = double(quote.volume) * record->volumeUnit + quote.OddShares();
    return quote.volume > 0 && quote.amount >= kSmallest && shares > 0 ? float(quote.amount / shares) : quote.prevClose;
}

float IntToPrice(const stock_code_record* record, int price, int decimals)
{
    return float(price / IntPriceScale(record, decimals));
}

int PriceToInt(const stock_code_record* record, float price, int decimals)
{
    return Saturate<int>(price * IntPriceScale(record, decimals) + 0.5);
}
