// CQuoteProtocol: quotes and rankings.
#include "terminal/quote_session/protocol/quote_protocol.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/protocol/order_link.h"

namespace {

bool HasLongQuotes()
{
    return HasServerFeature(ServerFeature::FundQuotes);
}

bool HasPeriodGrid()
{
    return HasServerFeature(ServerFeature::PeriodGrid);
}

void StoreQuote(const quote_list_entry& entry, const quote_extra* extra = nullptr)
{
    if (!entry.record)
        return;
    g_stockTable->SetQuote(entry.record->market, entry.record->position, entry.quote, extra);
    g_orderLink.OnQuote(entry.security, entry.quote);
}

} // namespace

bool CQuoteProtocol::RequestEnhancedQuotes(Securities securities)
{
    RequestBody body(BodyCode::EnhancedQuotes);
    body.U16(securities.size());
    for (const SecurityId& security : securities)
        body.ListEntry(security).I32(g_stockTable->GetQuoteByCode(security.code, security.market).stamp);
    return Send(body);
}

std::optional<std::vector<enhanced_quote_entry>> CQuoteProtocol::ReadEnhancedQuotes(int room) const
{
    auto entries = DecodeEnhancedQuotes(Unscramble(m_quotes.Answer().body, Scrambling::EnhancedQuotes), room);
    if (entries) {
        for (const enhanced_quote_entry& entry : *entries)
            StoreQuote(entry, &entry.extra);
    }
    return entries;
}

bool CQuoteProtocol::RequestQuote(Stock stock)
{
    if (IsDeepQuoteStock(stock))
        return RequestEnhancedQuotes(std::array{stock->Id()});
    return stock && Send(RequestBody(HasLongQuotes() ? BodyCode::LongQuote : BodyCode::Quote).Security(stock->Id()));
}

std::optional<quote_snapshot> CQuoteProtocol::ReadQuote(Stock stock) const
{
    if (IsDeepQuoteStock(stock))
        return ReadEnhancedQuotes(1) ? std::optional(g_stockTable->GetQuote(stock)) : std::nullopt;

    ByteReader body = Body();
    const quote_list_entry entry = DecodeQuoteEntry(body, {.trailer = HasLongQuotes()});
    if (!stock || body.Overran())
        return std::nullopt;
    // Under the answer's own code, since the caller may have gone on to another stock meanwhile.
    StoreQuote(entry);
    if (stock->Id() != g_orderLink.security)
        g_orderLink.sendToWindow = nullptr;
    return g_stockTable->GetQuote(stock);
}

bool CQuoteProtocol::RequestQuoteList(Securities securities)
{
    if (IsDeepQuoteOn())
        return RequestEnhancedQuotes(securities);
    return Send(RequestBody(HasLongQuotes() ? BodyCode::LongQuoteList : BodyCode::QuoteList).List(securities));
}

std::vector<quote_list_entry> CQuoteProtocol::ReadQuotePush(int room) const
{
    if (IsDeepQuoteOn()) {
        const std::vector<enhanced_quote_entry> enhanced = OrEmpty(ReadEnhancedQuotes(room));
        return {enhanced.begin(), enhanced.end()};
    }
    std::vector<quote_list_entry> entries = OrEmpty(DecodeQuoteList(Body(), {.trailer = HasLongQuotes()}, room));
    for (const quote_list_entry& entry : entries)
        StoreQuote(entry);
    return entries;
}

bool CQuoteProtocol::RequestGridPage(const grid_page_request& page)
{
    const bool fundCategory = HasServerFeature(ServerFeature::FundCategory);
    RequestBody body(HasPeriodGrid() ? BodyCode::PeriodGridPage
                     : fundCategory  ? BodyCode::GridPageWithFundCategory
                                     : BodyCode::GridPage);
    body.U16(page.list).U16(page.sortColumn).U16(page.firstRow).U16(page.rowCount).Write(page.order);
    if (HasPeriodGrid())
        body.U16(g_settings.zfPeriod).PadTo(20);
    return Send(body);
}

bool CQuoteProtocol::RequestGridQuotes(Securities securities)
{
    RequestBody body(HasPeriodGrid() ? BodyCode::PeriodGridQuotes : BodyCode::GridQuotes);
    if (HasPeriodGrid())
        body.U16(g_settings.zfPeriod).PadTo(10);
    return Send(body.List(securities));
}

std::vector<grid_quote_entry> CQuoteProtocol::ReadGridQuotes() const
{
    std::vector<grid_quote_entry> entries = OrEmpty(DecodeGridQuotes(Body()));
    for (const grid_quote_entry& entry : entries) {
        StoreQuote(entry);
        if (stock_code_record* record = entry.record) {
            record->longShortSide = entry.longShortSide;
            record->balancePrice = entry.balancePrice;
            record->stopPrice = entry.stopPrice;
            record->targetPrice = entry.targetPrice;
            record->riseSpeed = entry.riseSpeed;
            record->activity = entry.activity;
        }
    }
    return entries;
}

bool CQuoteProtocol::RequestDayQuotes(Securities securities)
{
    return Send(RequestBody(BodyCode::DayQuotes).List(securities));
}

void CQuoteProtocol::ReadDayQuotes() const
{
    for (const day_quote_record& day : OrEmpty(DecodeDayQuotes(Body()))) {
        quote_snapshot quote = g_stockTable->GetQuote(day.record);
        quote.open = day.open;
        quote.high = day.high;
        quote.low = day.low;
        quote.last = day.close;
        quote.volume = day.volume;
        quote.amount = day.amount;
        StoreQuote({day.security, quote, day.record});
    }
}

bool CQuoteProtocol::RequestRankings(int category, int rows)
{
    if (HasPeriodGrid())
        return Send(RequestBody(BodyCode::PeriodRankings).U8(category).U16(g_settings.zfPeriod).PadTo(11).U8(rows));
    return Send(RequestBody(BodyCode::Rankings).U8(category).U8(rows));
}

Rankings CQuoteProtocol::ReadRankings() const
{
    return OrEmpty(DecodeRankings(Body()));
}

bool CQuoteProtocol::RequestOnlinePopularity()
{
    return Send(RequestBody(BodyCode::OnlinePopularity).U16(0));
}

std::optional<online_popularity> CQuoteProtocol::ReadOnlinePopularity() const
{
    return DecodeOnlinePopularity(Body());
}

bool CQuoteProtocol::RequestDeepRanking(BodyCode code, int market, int option)
{
    return IsDeepQuoteOn() && Send(RequestBody(code).U16(market).U16(option).U32(0));
}

bool CQuoteProtocol::RequestOrderSizeRanking(int market, int option)
{
    return RequestDeepRanking(BodyCode::OrderSizeRanking, market, option);
}

std::optional<two_sided_ranking<order_size_entry>> CQuoteProtocol::ReadOrderSizeRanking() const
{
    return DecodeRecord<two_sided_ranking<order_size_entry>>(Body());
}

bool CQuoteProtocol::RequestSingleCancelRanking(int market, int option)
{
    return RequestDeepRanking(BodyCode::SingleCancelRanking, market, option);
}

std::optional<two_sided_ranking<single_cancel_entry>> CQuoteProtocol::ReadSingleCancelRanking() const
{
    return DecodeRecord<two_sided_ranking<single_cancel_entry>>(Body());
}

bool CQuoteProtocol::RequestTotalCancelRanking(int market, int option)
{
    return RequestDeepRanking(BodyCode::TotalCancelRanking, market, option);
}

std::optional<two_sided_ranking<total_cancel_entry>> CQuoteProtocol::ReadTotalCancelRanking() const
{
    return DecodeRecord<two_sided_ranking<total_cancel_entry>>(Body());
}

bool CQuoteProtocol::RequestIndustryTurnoverRanking(int market)
{
    return IsDeepQuoteOn() && Send(RequestBody(BodyCode::IndustryTurnoverRanking).U16(market).U32(0));
}

std::optional<industry_turnover_ranking> CQuoteProtocol::ReadIndustryTurnoverRanking() const
{
    return DecodeRecord<industry_turnover_ranking>(Body());
}
