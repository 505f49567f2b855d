// CQuoteProtocol: the additional-market server.
#include "terminal/quote_session/protocol/quote_protocol.h"

#include "libs/codecs/blowfish.h"
#include "platform/clock.h"
#include "terminal/core/bars/bar_writers.h"
#include "terminal/core/bars/page_cache.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/program_settings.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/quote_session/protocol/order_link.h"

namespace {

// Where the count of an answer stands: after the first index, after the security, or after both.
constexpr int kAfterIndex = 4;
constexpr int kAfterSecurity = 1 + kDsCodeWidth;

void StoreDsQuote(const ds_quote_entry& entry)
{
    if (entry.record) {
        g_stockTable->SetDsQuote(entry.record, entry.quote, entry.extra ? &*entry.extra : nullptr);
        g_orderLink.OnQuote(entry.security, entry.quote);
    }
}

void MergeFinishedDays(const stock_code_record* stock, std::span<const kline_bar> bars)
{
    const int today = GetTradingDate(g_stockTable->GetDsMarketTimes(stock->dsTimesIndex));
    if (bars.empty() || bars.back().date > today)
        return;
    MergeDayBars(stock, bars.first(bars.size() - (bars.back().date == today)));
}

} // namespace

bool CQuoteProtocol::RequestExtLogin(const QString& user, const QString& password)
{
    constexpr float kClientVersion = 1.3F;
    ByteWriter login;
    login.TerminatedText(user, 50).TerminatedText(password, 20).U8(0).F32(kClientVersion);
    QByteArray secret = login.U8(0).U8(1).U8(0).PadTo(80).Take(); // three option bytes
    CBlowfish(g_dataFileKeys.dsLogin).EncryptBuffer(secret);
    return SendExt(RequestBody(BodyCode::ExtLogin).Bytes(secret));
}

std::optional<ds_login_answer> CQuoteProtocol::ReadExtLoginAnswer() const
{
    constexpr int kMaxSecondsAhead = 3600;
    std::optional<ds_login_answer> login = DecodeDsLoginAnswer(ExtBody());
    if (login && login->accepted) {
        const int ahead = Clock::Now().time().secsTo(login->serverTime);
        g_dsClockOffset = ahead > kMaxSecondsAhead ? 0 : ahead;
        g_dsServerText = login->text;
    }
    return login;
}

bool CQuoteProtocol::RequestExtHeartbeat()
{
    return SendExt(RequestBody(BodyCode::ExtHeartbeat));
}

std::optional<ds_list_header> CQuoteProtocol::ReadExtHeartbeat() const
{
    return DecodeRecord<ds_list_header>(ExtBody());
}

bool CQuoteProtocol::RequestExtMarkets()
{
    return SendExt(RequestBody(BodyCode::ExtMarkets));
}

bool CQuoteProtocol::ReadExtMarkets() const
{
    auto markets = OrEmpty(DecodeCountedRecords<ds_market_entry>(ExtBody(), kMaxDsMarkets));
    if (markets.empty())
        return false;
    g_dsMarkets = std::move(markets);
    SaveDsMarketCache();
    return true;
}

bool CQuoteProtocol::RequestExtCodeList(int first, int count)
{
    return SendExt(RequestBody(BodyCode::ExtCodeList).I32(first).U16(count));
}

std::optional<std::vector<ds_code_record>> CQuoteProtocol::ReadExtCodeList() const
{
    return DecodeCountedRecords<ds_code_record>(ExtBody().At(kAfterIndex));
}

bool CQuoteProtocol::RequestExtTradingTimes(int first, int count)
{
    return SendExt(RequestBody(BodyCode::ExtTradingTimes).I32(first).U16(count));
}

std::optional<std::vector<ds_trading_times>> CQuoteProtocol::ReadExtTradingTimes() const
{
    return DecodeCountedRecords<ds_trading_times>(ExtBody().At(kAfterIndex));
}

bool CQuoteProtocol::RequestExtQuote(Stock stock)
{
    return stock && SendExt(RequestBody(BodyCode::ExtQuote).DsSecurity(stock->Id()));
}

std::optional<ds_quote_entry> CQuoteProtocol::ReadExtQuote() const
{
    std::optional<ds_quote_entry> entry = DecodeDsQuote(ExtBody());
    if (entry)
        StoreDsQuote(*entry);
    return entry;
}

bool CQuoteProtocol::RequestExtQuoteList(Securities securities)
{
    constexpr qsizetype kShortestBody = 14;
    RequestBody body(BodyCode::ExtQuoteList);
    body.U16(securities.size());
    for (const SecurityId& security : securities)
        body.DsSecurity(security);
    return SendExt(body.PadTo(std::max(body.Size(), kShortestBody)));
}

bool CQuoteProtocol::RequestExtGridPage(const grid_page_request& page)
{
    RequestBody body(BodyCode::ExtGridPage);
    return SendExt(body.U8(page.list).U16(page.sortColumn).U16(page.firstRow).U16(page.rowCount).Write(page.order));
}

std::vector<SecurityId> CQuoteProtocol::ReadExtQuotePush(int room) const
{
    std::vector<SecurityId> securities;
    for (const ds_quote_entry& entry : OrEmpty(DecodeDsQuoteList(ExtBody()))) {
        StoreDsQuote(entry);
        if (std::ssize(securities) < room)
            securities.push_back(entry.security);
    }
    return securities;
}

bool CQuoteProtocol::RequestExtTicks(Stock stock, int start, int count)
{
    return stock && SendExt(RequestBody(BodyCode::ExtTicks).DsSecurity(stock->Id()).I32(start).U16(count));
}

std::vector<tick_trade> CQuoteProtocol::ReadExtTicks(int room) const
{
    return OrEmpty(DecodeCountedRecords<tick_trade>(ExtBody().At(kAfterSecurity + kAfterIndex), room));
}

bool CQuoteProtocol::RequestExtMinuteData(Stock stock)
{
    return stock && SendExt(RequestBody(BodyCode::ExtMinuteData).DsSecurity(stock->Id()));
}

std::vector<minute_point> CQuoteProtocol::ReadExtMinuteData(int room) const
{
    return OrEmpty(DecodeCountedRecords<minute_point>(ExtBody().At(kAfterSecurity), room));
}

bool CQuoteProtocol::RequestExtBars(Stock stock, const bar_request& request)
{
    if (!stock)
        return false;
    RequestBody body(BodyCode::ExtBars);
    body.DsSecurity(stock->Id()).U16(int(request.period)).U16(request.multiple);
    return SendExt(body.I32(request.start).U16(request.count));
}

std::vector<kline_bar> CQuoteProtocol::ReadExtBars(Stock stock, KLINE_PERIOD period, int start) const
{
    auto bars = stock ? DecodeDsBars(ExtBody()) : std::nullopt;
    if (bars && period == KLINE_PERIOD::Day) {
        if (start >= 0)
            WriteBarCache(stock, period, start / g_barPageSize + 1, *bars);
        if (g_settings.dayWriteDisk)
            MergeFinishedDays(stock, *bars);
    }
    return OrEmpty(std::move(bars));
}

bool CQuoteProtocol::RequestExtPriceTable(Stock stock)
{
    return stock && SendExt(RequestBody(BodyCode::ExtPriceTable).DsSecurity(stock->Id()));
}

std::vector<price_table_entry> CQuoteProtocol::ReadExtPriceTable(int room) const
{
    return OrEmpty(DecodeCountedRecords<price_table_entry>(ExtBody().At(kAfterSecurity), room));
}

bool CQuoteProtocol::RequestExtTextLines(Stock stock, int option, int count)
{
    RequestBody body(BodyCode::ExtTextLines);
    body.U8(option).U8(count);
    return stock && SendExt(body.DsSecurity(stock->Id()));
}

std::vector<ext_text_line> CQuoteProtocol::ReadExtTextLines(int room) const
{
    ByteReader body = ExtBody().At(1 + kAfterSecurity);
    const int count = body.U8();
    return OrEmpty(DecodeRecords<ext_text_line>(body, count, room));
}

SecurityId CQuoteProtocol::GetExtAnswerSecurity() const
{
    ByteReader body = ExtBody();
    return DecodeDsSecurity(body);
}
