// Quotes: of one security, of a list, and of a sorted page of the grid.

#include "practice/market/figures.h"
#include "practice/quote/answers.h"
#include "practice/quote/encoding.h"
#include "practice/quote/screening.h"

namespace practice {

namespace {

constexpr uint8_t kEnhancedQuoteKey = 0x6D;
// So many of each kind of record always fit one answer.
constexpr size_t kMostQuotes = 240;
constexpr size_t kMostEnhancedQuotes = 80;
constexpr size_t kMostDayQuotes = 290;

QuoteForm FormOf(const Query& query)
{
    return query.variant ? QuoteForm::WithTrailer : QuoteForm::FiveLevels;
}

int SpeedMinutes(int asked)
{
    return asked >= 1 && asked <= 60 ? asked : kUsualSpeedMinutes;
}

QByteArray GridRows(const Query& query, const Selection& rows, int speedMinutes)
{
    ByteWriter out;
    out.U16(0).U16(rows.size());
    for (const TradingDay* day : rows) {
        PutQuote(out, query.market, *day, query.now, QuoteForm::FiveLevels);
        const Stance stance = StanceOf(*day);
        out.U8(stance.isLong);
        for (const double price : {stance.balance, stance.stop, stance.target})
            PutNumber(out, Scaled(day->Listed(), price) - Scaled(day->Listed(), day->Total().close));
        out.I16(Saturate<int16_t>(std::round(day->ChangeOver(speedMinutes) * 10000))).U16(day->DealsBy(day->Steps()));
    }
    return out.Take();
}

} // namespace

QByteArray AnswerQuote(Query& query)
{
    constexpr qsizetype kEmptyRecordSize = 56;
    ByteWriter out;
    if (const Security* security = query.ReadSecurity())
        PutQuote(out, query.market, query.Today(*security), query.now, FormOf(query));
    else
        out.Zeros(kEmptyRecordSize);
    return out.Take();
}

QByteArray AnswerQuoteList(Query& query)
{
    const std::vector<const Security*> securities = query.ReadEntries(kMostQuotes);
    ByteWriter out;
    out.U16(0).U16(securities.size());
    for (const Security* security : securities)
        PutQuote(out, query.market, query.Today(*security), query.now, FormOf(query));
    return out.Take();
}

QByteArray AnswerEnhancedQuotes(Query& query)
{
    const std::vector<const Security*> securities = query.ReadEntries(kMostEnhancedQuotes, sizeof(int32_t));
    ByteWriter out;
    out.U16(securities.size());
    for (const Security* security : securities)
        PutQuote(out, query.market, query.Today(*security), query.now, QuoteForm::Enhanced);
    return Scrambled(out.Take(), kEnhancedQuoteKey);
}

QByteArray AnswerDayQuotes(Query& query)
{
    const std::vector<const Security*> securities = query.ReadEntries(kMostDayQuotes);
    ByteWriter out;
    out.U16(securities.size());
    for (const Security* security : securities) {
        const Bar& total = query.Today(*security).Total();
        const int64_t close = Scaled(*security, total.close);
        PutNumber(PutEntry(out, *security), close);
        for (const double price : {total.open, total.high, total.low})
            PutNumber(out, Scaled(*security, price) - close);
        PutNumber(out, total.volume);
        out.F32(float(total.amount));
    }
    return out.Take();
}

QByteArray AnswerGridPage(Query& query)
{
    const int category = query.U16();
    const auto column = Column(query.U16());
    const size_t first = query.U16();
    const size_t count = std::min<size_t>(query.U16(), kMostQuotes);
    const auto order = Order(query.U16());
    const int speedMinutes = SpeedMinutes(query.variant ? query.U16() : 0);

    const bool sorted = order == Order::Ascending || order == Order::Descending;
    const Selection all =
        SelectCategory(query.market, query.now, category, query.settings.Has(QuoteSettings::FundLists));
    const Measure measure = [&](const TradingDay& day) {
        return sorted ? ValueOf(day, column, query.now, speedMinutes) : std::nullopt;
    };
    Selection page;
    for (const Ranked& row : SortedPage(Measured(all, measure), order, first, count))
        page.push_back(row.day);
    return GridRows(query, page, speedMinutes);
}

QByteArray AnswerGridQuotes(Query& query)
{
    const int speedMinutes = SpeedMinutes(query.variant ? query.Sub(8).U16() : 0);
    Selection rows;
    for (const Security* security : query.ReadEntries(kMostQuotes))
        rows.push_back(&query.Today(*security));
    return GridRows(query, rows, speedMinutes);
}

// The pivot prices that follow from the day before, and today's stance.
QByteArray AnswerStatistics(Query& query)
{
    constexpr qsizetype kEmptyRecordSize = 9;
    const Security* security = query.ReadSecurity();
    if (!security)
        return QByteArray(kEmptyRecordSize, 0);

    const std::optional<TradingDay> dayBefore = query.market.Day(*security, query.now.day - 1, query.now);
    const Bar bar = dayBefore ? dayBefore->Total() : Bar{};
    const double pivot = (bar.high + bar.low + 2 * bar.close) / 4;
    const double range = bar.high - bar.low;
    const Stance stance = StanceOf(query.Today(*security));
    ByteWriter out;
    for (const double price : {pivot + range, 2 * pivot - bar.low, pivot, 2 * pivot - bar.high, pivot - range})
        PutNumber(out, Scaled(*security, price));
    out.U8(stance.isLong);
    for (const double price : {stance.balance, stance.stop, stance.target})
        PutNumber(out, Scaled(*security, price));
    return out.Take();
}

} // namespace practice
