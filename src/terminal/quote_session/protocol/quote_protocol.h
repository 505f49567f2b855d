// Every request to the two quote servers, and the reader of its answer.
//
// Stamp the request (session_state.h), call Request...(), and when UM_HQ_ANSWER comes with that serial and purpose,
// call the Read...() beneath it. A request gives true when the connection took it. A reader works on the current
// answer of its channel and stores what belongs in the security table and the caches; of a damaged answer it stores
// nothing and gives nothing or an empty list. A null stock is never asked for, and reads as nothing.
// `room` cuts a list to that many records. `start` counts back from the newest record; records come oldest first.
#pragma once

#include "terminal/core/securities/ds_markets.h"
#include "terminal/core/watch/server_warnings.h"
#include "terminal/quote_session/protocol/ds_answers.h"
#include "terminal/quote_session/protocol/login_answers.h"
#include "terminal/quote_session/protocol/series_answers.h"
#include "terminal/quote_session/protocol/text_answers.h"
#include "terminal/quote_session/transport/quote_connection.h"

enum class GridOrder : uint16_t { Unsorted = 0, Descending = 1, Ascending = 2 };

struct grid_page_request {
    int list = 0; // the list kind; for the additional markets, the market
    int sortColumn = 0;
    int firstRow = 0;
    int rowCount = 0;
    GridOrder order = GridOrder::Unsorted;
};

struct bar_request {
    KLINE_PERIOD period = KLINE_PERIOD::Day;
    int multiple = 1; // the days or minutes of a multi-day or multi-minute bar
    int start = 0;
    int count = 0;
    bool allowLocal = true; // the page cache may answer, and offline the local files
};

struct bar_request_result {
    enum Outcome {
        Served,   // from local data, even when that has no bars
        Sent,     // the answer will follow
        Withheld, // not asked for and no failure: no stock, or a period that this server lacks
        NotSent,  // the connection refused
    };
    Outcome outcome;
    std::vector<kline_bar> bars;
};

// As the `start` of ReadBars and ReadExtBars: the bars are no page of the cache.
constexpr int kUncachedBars = -1;

enum class DownloadKind : uint16_t { Min5 = 0, Day = 4, Exday = 20 };

struct big_order_page {
    int32_t position = 0; // the server's, for the next request
    std::vector<big_order_record> records;
};

// The maintenance dialog of the debug mode has been opened, so no bars are asked for.
inline bool g_barRequestsHeld = false;

class CQuoteProtocol {
public:
    using Stock = const stock_code_record*;
    using Securities = std::span<const SecurityId>;

    CQuoteProtocol(CQuoteConnection& quotes, CQuoteConnection& dsQuotes) : m_quotes(quotes), m_dsQuotes(dsQuotes) {}

    // The login and the notices.
    bool RequestUserLogin(const QString& user, const QString& password, bool headOffice);
    std::optional<user_login_answer> ReadUserLoginAnswer() const;
    bool RequestUserCheck(const QString& user);
    bool ReadUserCheck() const;
    bool RequestLogin();
    // An accepted login also sets the clock, the sessions and the server's features, and opens the server's web page.
    std::optional<login_answer> ReadLoginAnswer();
    // `whichAutoUpInfo` is the setting of that name.
    bool RequestVersionCheck(const QString& channelId, float version, int whichAutoUpInfo);
    std::optional<version_answer> ReadVersionCheck() const;
    bool RequestStatusNotice();
    void ReadStatusNotice() const;
    bool RequestNewsCategories();
    void ReadNewsCategories() const;
    bool RequestWarningDefinitions();
    std::vector<srv_warn_condition> ReadWarningDefinitions() const;
    bool RequestUrgentNotice(const QString& user);
    void ReadUrgentNotice() const;
    bool RequestKeepAlive();
    std::optional<keep_alive_answer> ReadKeepAlive();

    // The code lists. Each entry goes through ConvertSecurityListEntry.
    bool RequestSecurityCount(int market, int date);
    int ReadSecurityCount() const;
    bool RequestSecurityListPart(int market, int first);
    std::vector<security_list_entry> ReadSecurityListPart() const;
    // These two readers give the number of securities answered.
    bool RequestBaseInfo(Securities securities);
    std::optional<int> ReadBaseInfo(std::span<stock_code_record> shenzhen, std::span<stock_code_record> shanghai) const;
    bool RequestCapitalChanges(Securities securities);
    // Also nothing when hq_cache/gbbq cannot be written.
    std::optional<int> ReadCapitalChanges() const;

    // Files, news, company information and warnings, read by:
    bool RequestFileInfo(const QString& name);                      // ReadAnswerStatus
    bool RequestFilePart(const QString& name, int offset);          // ReadAnswerText, 2,048 bytes a part
    bool RequestFile(const QString& name, int offset);              // ReadAnswerData, 30,000 bytes a part
    bool RequestNewsTitles(int category, int first);                // ReadAnswerText
    bool RequestNewsItem(int category, int item);                   // ReadAnswerStatus
    bool RequestRemoteNewsPart(int category, int item, int offset); // ReadAnswerText
    bool RequestCompanyInfo(const SecurityId& security);            // ReadAnswerStatus
    bool RequestCompanyInfoBlock(const SecurityId& security, int offset, bool large); // ReadAnswerText
    answer_status ReadAnswerStatus() const;
    answer_bytes ReadAnswerText() const;
    answer_bytes ReadAnswerData() const;
    bool RequestCompanyInfoIndex(const SecurityId& security);
    std::vector<company_info_index_entry> ReadCompanyInfoIndex() const;
    bool RequestCompanyInfoCategory(const SecurityId& security, int source);
    std::vector<company_info_category> ReadCompanyInfoTitles() const;
    // `index` is the category's place in that list.
    bool RequestCompanyInfoSection(const SecurityId& security, int source, int index,
                                   const company_info_category& category);
    QByteArray ReadCompanyInfoText() const;
    // Each asks for the fifty signals after `lastNumber`.
    bool RequestServerWarnings(int lastNumber);
    bool RequestRemoteWarnQuery(int fromDate, int toDate, int lastNumber);
    std::vector<remote_warn_record> ReadCodeList(int room) const;

    // Quotes. With the deep-quote service the first two ask for the enhanced form, whose extra goes to the table.
    bool RequestQuote(Stock stock);
    // The stock's quote in the table afterwards.
    std::optional<quote_snapshot> ReadQuote(Stock stock) const;
    bool RequestQuoteList(Securities securities);
    std::vector<quote_list_entry> ReadQuotePush(int room = kUnlimitedRoom) const;
    bool RequestGridPage(const grid_page_request& page);
    bool RequestGridQuotes(Securities securities);
    std::vector<grid_quote_entry> ReadGridQuotes() const;
    bool RequestDayQuotes(Securities securities);
    void ReadDayQuotes() const;

    // Rankings. The last four need the deep-quote service.
    bool RequestRankings(int category, int rows);
    Rankings ReadRankings() const;
    bool RequestOnlinePopularity();
    std::optional<online_popularity> ReadOnlinePopularity() const;
    bool RequestOrderSizeRanking(int market, int option);
    std::optional<two_sided_ranking<order_size_entry>> ReadOrderSizeRanking() const;
    bool RequestSingleCancelRanking(int market, int option);
    std::optional<two_sided_ranking<single_cancel_entry>> ReadSingleCancelRanking() const;
    bool RequestTotalCancelRanking(int market, int option);
    std::optional<two_sided_ranking<total_cancel_entry>> ReadTotalCancelRanking() const;
    bool RequestIndustryTurnoverRanking(int market);
    std::optional<industry_turnover_ranking> ReadIndustryTurnoverRanking() const;

    // Today's series when the cache has all its first `elapsed` minutes, so that no request is needed.
    static std::optional<minute_day> FindCachedMinuteData(Stock stock, int elapsed, const SessionTable& sessions);
    // `withQuote` must be the same in both.
    bool RequestMinuteData(Stock stock, bool withQuote = false);
    std::optional<minute_day> ReadMinuteData(Stock stock, bool withQuote = false) const;
    bool RequestHistoryMinuteData(Stock stock, int date);
    // Cached as that date, unless it is 0.
    std::optional<minute_day> ReadHistoryMinuteData(Stock stock, int date) const;
    bool RequestBidAskForceSeries(Stock stock);
    // Sets bidSum and askSum of the points, and nothing else.
    void ReadBidAskForceSeries(std::span<minute_point> points) const;
    bool RequestVolumeRatioSeries(Stock stock);
    std::vector<float> ReadVolumeRatioSeries(Stock stock, int room) const;
    bool RequestMarketStatistics(Stock index);
    bool ReadMarketStatistics(stock_code_record* index) const;

    // Trades and order books. With `keepInCache` the first records of the answer are cached.
    bool RequestPriceTable(Stock stock);
    std::vector<price_table_entry> ReadPriceTable(Stock stock, int room) const;
    bool RequestHistoryPriceTable(Stock stock, int date);
    dated_series<price_table_entry> ReadHistoryPriceTable(Stock stock, int room) const;
    bool RequestTicks(Stock stock, int start, int count, bool fundForm = false);
    std::vector<tick_trade> ReadTicks(Stock stock, int room, bool keepInCache = false) const;
    bool RequestHistoryTicks(Stock stock, int date, int start, int count);
    dated_series<tick_trade> ReadHistoryTicks(Stock stock, int room) const;
    bool RequestBookHistory(Stock stock, int start, int count);
    std::vector<book_record> ReadBookHistory(Stock stock, int room, bool keepInCache = false) const;
    bool RequestHistoryBook(Stock stock, int date, int start, int count);
    std::vector<book_record> ReadHistoryBook(Stock stock, int room) const;
    bool RequestBigOrders(int position);
    big_order_page ReadBigOrders(int room) const;

    // Tick by tick, with the deep-quote service. Not `backwards`, `start` is the server's position to go on from.
    bool RequestTickByTickCount(Stock stock, int position);
    // Nothing for an answer about another security.
    std::optional<int> ReadTickByTickCount(Stock stock) const;
    bool RequestTickByTick(Stock stock, int start, int count, bool backwards);
    tick_by_tick_page ReadTickByTick(int room) const;

    // Bars. `period` and `start` of a reader are those of the request.
    bar_request_result RequestBars(Stock stock, const bar_request& request);
    std::vector<kline_bar> ReadBars(Stock stock, KLINE_PERIOD period, int start) const;
    bool RequestDownload(Stock stock, int fromDate, int toDate, DownloadKind kind);
    // Merges the records into the local file. False when that failed and the download must stop.
    bool SaveDownloadAnswer(Stock stock) const;

    // The additional markets: the login and its lists.
    bool RequestExtLogin(const QString& user, const QString& password);
    std::optional<ds_login_answer> ReadExtLoginAnswer() const;
    bool RequestExtHeartbeat();
    std::optional<ds_list_header> ReadExtHeartbeat() const;
    bool RequestExtMarkets();
    // False when the server has none.
    bool ReadExtMarkets() const;
    bool RequestExtCodeList(int first, int count);
    std::optional<std::vector<ds_code_record>> ReadExtCodeList() const;
    bool RequestExtTradingTimes(int first, int count);
    std::optional<std::vector<ds_trading_times>> ReadExtTradingTimes() const;

    // Their quotes and series.
    bool RequestExtQuote(Stock stock);
    std::optional<ds_quote_entry> ReadExtQuote() const;
    bool RequestExtQuoteList(Securities securities);
    bool RequestExtGridPage(const grid_page_request& page);
    // Stores every quote of the answer, whatever the room.
    std::vector<SecurityId> ReadExtQuotePush(int room = kUnlimitedRoom) const;
    bool RequestExtTicks(Stock stock, int start, int count);
    std::vector<tick_trade> ReadExtTicks(int room) const;
    bool RequestExtMinuteData(Stock stock);
    std::vector<minute_point> ReadExtMinuteData(int room) const;
    // Never served locally.
    bool RequestExtBars(Stock stock, const bar_request& request);
    std::vector<kline_bar> ReadExtBars(Stock stock, KLINE_PERIOD period, int start) const;
    bool RequestExtPriceTable(Stock stock);
    std::vector<price_table_entry> ReadExtPriceTable(int room) const;
    bool RequestExtTextLines(Stock stock, int option, int count);
    std::vector<ext_text_line> ReadExtTextLines(int room) const;
    // Whose minutes, bars or price table the current answer holds.
    SecurityId GetExtAnswerSecurity() const;

private:
    bool RequestEnhancedQuotes(Securities securities);
    std::optional<std::vector<enhanced_quote_entry>> ReadEnhancedQuotes(int room) const;
    bool RequestDeepRanking(BodyCode code, int market, int option);

    bool Send(const ByteWriter& body) { return m_quotes.SendRequest(body.Data()); }
    bool SendExt(const ByteWriter& body) { return m_dsQuotes.SendRequest(body.Data()); }
    ByteReader Body() const { return m_quotes.Answer().body; }
    ByteReader ExtBody() const { return m_dsQuotes.Answer().body; }

    CQuoteConnection& m_quotes;
    CQuoteConnection& m_dsQuotes;
    uint16_t m_urgentNoticeNumber = 0; // of the last one seen
    bool m_urgentNoticeByUser = false;
};

// Set while a CQuoteSession lives.
inline CQuoteProtocol* g_quoteProtocol = nullptr;
