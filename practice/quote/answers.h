// The quote server's answers, one function for each kind of request. None of them touches a socket.
#pragma once

#include "platform/bytes.h"
#include "practice/market/market.h"
#include "practice/quote/quote_settings.h"

#include <vector>

namespace practice {

class Attention;
class ServerFiles;
class WarningFeed;

// A request, read from just past its code, with all that its answer may draw on.
struct Query : ByteReader {
    const Market& market;
    Moment now;
    const QuoteSettings& settings;
    const ServerFiles& files;
    const WarningFeed& warnings;
    // Some requests have a second code: for funds, for the second protocol, or with a speed period.
    bool variant;
    // A request about a security that is not listed is refused, whatever its answer has made of it.
    bool refused = false;
    // Who is logged in now, and how many logins there were since the server started.
    int clientsOnline = 0;
    int loginsToday = 0;
    // Every security that a request names counts as a look at it.
    Attention* attention = nullptr;

    // Null for a security that is not listed. One begins with a 16-bit market, the other with a byte.
    const Security* ReadSecurity();
    const Security* ReadEntry() { return ReadCode(U8()); }
    const Security* ReadCode(int marketNumber);
    // A count and that many entries, each followed by `skipped` bytes. Those not listed are left out.
    std::vector<const Security*> ReadEntries(size_t most, int skipped = 0);

    const TradingDay& Today(const Security& security) const { return market.Today(security, now); }
    std::optional<TradingDay> DayAt(const Security* security, int date) const;
};

// login_answers.cpp
QByteArray AnswerProbe(Query& query);
QByteArray AnswerUserLogin(Query& query);
QByteArray AnswerUserCheck(Query& query);
QByteArray AnswerLogin(Query& query);
QByteArray AnswerVersionCheck(Query& query);
QByteArray AnswerStatusNotice(Query& query);
QByteArray AnswerUrgentNotice(Query& query);
QByteArray AnswerKeepAlive(Query& query);
QByteArray AnswerSecurityCount(Query& query);
QByteArray AnswerSecurityList(Query& query);
QByteArray AnswerBaseInfo(Query& query);
QByteArray AnswerCapitalChanges(Query& query);

// quote_answers.cpp
QByteArray AnswerQuote(Query& query);
QByteArray AnswerQuoteList(Query& query);
QByteArray AnswerEnhancedQuotes(Query& query);
QByteArray AnswerDayQuotes(Query& query);
QByteArray AnswerGridPage(Query& query);
QByteArray AnswerGridQuotes(Query& query);
QByteArray AnswerStatistics(Query& query);

// ranking_answers.cpp
QByteArray AnswerRankings(Query& query);
QByteArray AnswerOrderSizeRanking(Query& query);
QByteArray AnswerSingleCancelRanking(Query& query);
QByteArray AnswerTotalCancelRanking(Query& query);
QByteArray AnswerIndustryRanking(Query& query);
QByteArray AnswerPopularity(Query& query);
QByteArray AnswerBigOrders(Query& query);

// series_answers.cpp
QByteArray AnswerMinutes(Query& query);
QByteArray AnswerPastMinutes(Query& query);
QByteArray AnswerForceSeries(Query& query);
QByteArray AnswerRatioSeries(Query& query);
QByteArray AnswerPriceTable(Query& query);
QByteArray AnswerPastPriceTable(Query& query);
QByteArray AnswerTicks(Query& query);
QByteArray AnswerPastTicks(Query& query);
QByteArray AnswerDealCount(Query& query);
QByteArray AnswerDeals(Query& query);
QByteArray AnswerBooks(Query& query);
QByteArray AnswerPastBooks(Query& query);
QByteArray AnswerBars(Query& query);
QByteArray AnswerDownload(Query& query);

// text_answers.cpp
QByteArray AnswerFileInfo(Query& query);
QByteArray AnswerFilePart(Query& query);
QByteArray AnswerFile(Query& query);
QByteArray AnswerNewsCategories(Query& query);
QByteArray AnswerNewsTitles(Query& query);
QByteArray AnswerNewsLength(Query& query);
QByteArray AnswerNewsPart(Query& query);
QByteArray AnswerCompanyTextLength(Query& query);
QByteArray AnswerCompanyTextBlock(Query& query);
QByteArray AnswerCompanyIndex(Query& query);
QByteArray AnswerCompanyTitles(Query& query);
QByteArray AnswerCompanySection(Query& query);

// warning_feed.cpp
QByteArray AnswerWarningConditions(Query& query);
QByteArray AnswerWarnings(Query& query);
QByteArray AnswerWarningHistory(Query& query);

} // namespace practice
