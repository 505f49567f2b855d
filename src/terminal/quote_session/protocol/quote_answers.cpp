#include "terminal/quote_session/protocol/quote_answers.h"

#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/stock_table.h"

namespace {

constexpr int kDefaultPriceDigits = 2;

stock_code_record* FindRecord(const SecurityId& security)
{
    return g_stockTable->FindRecord(security.code, security.market);
}

int GetPriceDigits(const stock_code_record* record)
{
    return record ? record->priceDigits : kDefaultPriceDigits;
}

// The fields of one packed quote record. Its prices travel as differences from the last price.
class QuoteFields {
public:
    QuoteFields(ByteReader& body, const SecurityId& security, const stock_code_record* record)
        : m_body(body), m_scale(GetPriceDigits(record)),
          m_isIndex(record ? IsIndexRecord(record) : IsIndexCode(security.code, security.market))
    {}

    bool IsIndex() const { return m_isIndex; }

    uint32_t Count() { return uint32_t(DecodeVarNumber(m_body)); }
    float Times(double factor) { return float(double(DecodeVarNumber(m_body)) * factor); }
    float Price() { return m_scale(DecodeVarNumber(m_body)); }
    // Adding before scaling makes an absent price exactly 0.
    float FromLast() { return m_scale(m_last + DecodeVarNumber(m_body)); }
    float LastPrice()
    {
        m_last = DecodeVarNumber(m_body);
        return m_scale(m_last);
    }

    void ReadDayPrices(quote_snapshot& quote)
    {
        quote.activity = m_body.U16();
        quote.last = LastPrice();
        quote.prevClose = FromLast();
        quote.open = FromLast();
        quote.high = FromLast();
        quote.low = FromLast();
    }

    void ReadTurnover(quote_snapshot& quote)
    {
        quote.volume = Count();
        quote.currentVolume = Count();
        quote.amount = m_body.F32();
        quote.innerVolume = Count();
        quote.outerVolume = Count();
        quote.tickChange = Price();
    }

    // An index has no book: its places hold amounts in units of 10,000, and one price.
    void ReadBook(quote_snapshot& quote, int levels)
    {
        constexpr double kIndexAmountUnit = 10000;
        constexpr int kIndexPriceLevel = 2;
        for (int level = 0; level < levels; ++level) {
            quote.bidPrice[level] = m_isIndex ? Times(kIndexAmountUnit) : FromLast();
            quote.askPrice[level] = !m_isIndex                  ? FromLast()
                                    : level == kIndexPriceLevel ? Price()
                                                                : Times(kIndexAmountUnit);
            quote.bidVolume[level] = Count();
            quote.askVolume[level] = Count();
        }
    }

    // A contract, whose code begins with a letter, has one level and its own figures in the places after it.
    void ReadContractBook(quote_snapshot& quote)
    {
        quote.openInterest = Count();
        quote.bidPrice[0] = FromLast();
        quote.askPrice[0] = FromLast();
        quote.askPrice[1] = Times(1);
        quote.askPrice[2] = Price() + quote.prevClose;
        for (int level = 0; level < 3; ++level) {
            quote.bidVolume[level] = Count();
            quote.askVolume[level] = Count();
        }
    }

    void ReadEnd(quote_snapshot& quote, bool trailer)
    {
        quote.flags = m_body.U16();
        if (trailer) {
            quote.tradeCount = m_body.U32();
            quote.iopv = m_body.F32();
        }
    }

private:
    ByteReader& m_body;
    PriceScale m_scale;
    bool m_isIndex;
    int64_t m_last = 0;
};

// Gives the fields, for the forms that go on after the quote.
QuoteFields DecodeQuoteRecord(ByteReader& body, quote_list_entry& entry, QuoteForm form)
{
    constexpr int kShortBookLevels = 3;
    entry.security = DecodeListEntry(body);
    quote_snapshot& quote = entry.quote;
    entry.record = FindRecord(entry.security);
    QuoteFields fields(body, entry.security, entry.record);
    fields.ReadDayPrices(quote);
    fields.Count(); // not used
    quote.lead = fields.IsIndex() ? fields.Times(0.01) : fields.FromLast();
    fields.ReadTurnover(quote);
    if (entry.security.code.isEmpty() || entry.security.code.front() < u'A') {
        quote.furtherPrice = fields.IsIndex() ? fields.FromLast() : fields.Times(0.01);
        fields.ReadBook(quote, form.fiveLevels ? kBookLevels : kShortBookLevels);
    } else {
        fields.ReadContractBook(quote);
    }
    fields.ReadEnd(quote, form.trailer);
    return fields;
}

quote_extra DecodeQuoteExtra(QuoteFields& fields)
{
    quote_extra extra{};
    for (int level = 0; level < kBookLevels; ++level) {
        extra.bidPrice[level] = fields.FromLast();
        extra.askPrice[level] = fields.FromLast();
        extra.bidVolume[level] = fields.Count();
        extra.askVolume[level] = fields.Count();
    }
    extra.averageBid = fields.FromLast();
    extra.averageAsk = fields.FromLast();
    extra.totalBidVolume = fields.Count();
    extra.totalAskVolume = fields.Count();
    extra.bidOrderCount = uint16_t(fields.Count());
    extra.askOrderCount = uint16_t(fields.Count());
    for (int i = 0; i < extra.bidOrderCount && i < quote_extra::kQueueLength; ++i)
        extra.bidQueue[i] = uint16_t(fields.Count());
    for (int i = 0; i < extra.askOrderCount && i < quote_extra::kQueueLength; ++i)
        extra.askQueue[i] = uint16_t(fields.Count());
    return extra;
}

enhanced_quote_entry DecodeEnhancedQuoteRecord(ByteReader& body)
{
    enhanced_quote_entry entry{{DecodeListEntry(body)}};
    quote_snapshot& quote = entry.quote;
    entry.record = FindRecord(entry.security);
    QuoteFields fields(body, entry.security, entry.record);
    fields.ReadDayPrices(quote);
    quote.stamp = body.I32();
    quote.lead = fields.Times(0.001);
    fields.ReadTurnover(quote);
    quote.furtherPrice = fields.Times(0.001);
    fields.ReadBook(quote, kBookLevels);
    fields.ReadEnd(quote, true);
    entry.extra = DecodeQuoteExtra(fields);
    return entry;
}

grid_quote_entry DecodeGridQuoteRecord(ByteReader& body)
{
    grid_quote_entry entry;
    QuoteFields fields = DecodeQuoteRecord(body, entry, {});
    entry.longShortSide = body.I8();
    entry.balancePrice = fields.FromLast();
    entry.stopPrice = fields.FromLast();
    entry.targetPrice = fields.FromLast();
    entry.riseSpeed = float(body.I16() * 0.01);
    entry.activity = body.U16();
    return entry;
}

day_quote_record DecodeDayQuoteRecord(ByteReader& body)
{
    day_quote_record day{DecodeListEntry(body)};
    day.record = FindRecord(day.security);
    QuoteFields fields(body, day.security, day.record);
    day.close = fields.LastPrice();
    day.open = fields.FromLast();
    day.high = fields.FromLast();
    day.low = fields.FromLast();
    day.volume = fields.Count();
    day.amount = body.F32();
    return day;
}

bool IsRankable(const SecurityId& security)
{
    const stock_code_record* record = FindRecord(security);
    return record && record->prevClose >= kMinPrice && !security.code.startsWith("582");
}

constexpr int kPopularityRows = 80;
constexpr int kPopularityListSize = kPopularityRows * 11;

// Nothing when the table lacks one of the securities.
std::optional<std::vector<popularity_entry>> DecodePopularityList(ByteReader list, int count)
{
    auto entries = DecodeList(list, count, kPopularityRows, [](ByteReader& entry) {
        const SecurityId security = DecodeListEntry(entry);
        return popularity_entry{g_stockTable->FindIndex(security.code, security.market), entry.U32()};
    });
    if (entries && std::ranges::count(*entries, kNoStock, &popularity_entry::stock) > 0)
        return std::nullopt;
    return entries;
}

} // namespace

PriceScale::PriceScale(int digits)
{
    for (int digit = kDefaultPriceDigits; digit < digits; ++digit)
        m_unitsPerYuan *= 10;
}

quote_list_entry DecodeQuoteEntry(ByteReader& body, QuoteForm form)
{
    quote_list_entry entry;
    DecodeQuoteRecord(body, entry, form);
    return entry;
}

std::optional<std::vector<quote_list_entry>> DecodeQuoteList(ByteReader body, QuoteForm form, int room)
{
    body.Skip(2);
    const int count = body.I16();
    return DecodeList(body, count, room, [form](ByteReader& record) { return DecodeQuoteEntry(record, form); });
}

std::optional<std::vector<enhanced_quote_entry>> DecodeEnhancedQuotes(ByteReader body, int room)
{
    const int count = body.I16();
    return DecodeList(body, count, room, DecodeEnhancedQuoteRecord);
}

std::optional<std::vector<grid_quote_entry>> DecodeGridQuotes(ByteReader body)
{
    body.Skip(2);
    const int count = body.I16();
    return DecodeList(body, count, kUnlimitedRoom, DecodeGridQuoteRecord);
}

std::optional<std::vector<day_quote_record>> DecodeDayQuotes(ByteReader body)
{
    const int count = body.I16();
    return DecodeList(body, count, kUnlimitedRoom, DecodeDayQuoteRecord);
}

std::optional<Rankings> DecodeRankings(ByteReader body)
{
    constexpr size_t kMaxRows = 20;
    const int rows = body.U8();
    Rankings rankings;
    for (ranking_list& list : rankings) {
        for (int row = 0; row < rows; ++row) {
            const ranking_entry entry{DecodeListEntry(body), body.F32(), body.F32()};
            if (list.size() < kMaxRows && IsRankable(entry.security))
                list.push_back(entry);
        }
    }
    return IfWhole(body, std::move(rankings));
}

std::optional<online_popularity> DecodeOnlinePopularity(ByteReader body)
{
    online_popularity popularity{body.U32(), body.U32(), body.I32(), body.Text(21)};
    const auto counts = body.Read<std::array<int16_t, 4>>();
    const ByteReader lists = body.Sub(counts.size() * kPopularityListSize);
    const uint32_t textLength = body.U32();
    if (body.Overran())
        return std::nullopt;
    popularity.text = body.Text(std::min<qsizetype>(textLength, body.Remaining()));

    for (const auto& [place, list] : {std::pair{0, &popularity.watchedNow},
                                      {2, &popularity.watchedLong},
                                      {1, &popularity.neglectedNow},
                                      {3, &popularity.neglectedLong}}) {
        auto entries = DecodePopularityList(lists.At(place * kPopularityListSize), counts[place]);
        popularity.complete = entries.has_value();
        if (!entries)
            break;
        *list = std::move(*entries);
    }
    return popularity;
}
