#include "practice/quote/quote_server.h"

#include "practice/quote/answers.h"
#include "practice/quote/attention.h"

namespace practice {

namespace {

// A request's size is that of its whole body with the code, or of the part before its list of entries; a shorter one
// is refused, as a real server refuses it, so that a client that sends one fails its tests.
struct Route {
    int code;
    QByteArray (*answer)(Query&);
    int size;
    int variantCode = -1;
    int variantSize = -1; // where the second code's body differs
};

constexpr int kCodeSize = 2;

constexpr int kLogin = 13;
constexpr int kVersionCheck = 4059;

constexpr Route kRoutes[] = {
    {2, AnswerNewsCategories, 2},
    {4, AnswerKeepAlive, 2},
    {5, AnswerUrgentNotice, 2, 10, 56},
    {12, AnswerUserCheck, 38},
    {kLogin, AnswerLogin, 3},
    {15, AnswerCapitalChanges, 4},
    {16, AnswerBaseInfo, 4},
    {21, AnswerProbe, 2},
    {30, AnswerUserLogin, 32},
    {702, AnswerNewsTitles, 6},
    {704, AnswerFilePart, 46},
    {706, AnswerNewsPart, 10},
    {707, AnswerCompanyTextBlock, 14, 715},
    {709, AnswerFileInfo, 42},
    {710, AnswerNewsLength, 6},
    {711, AnswerCompanyTextLength, 10},
    {714, AnswerCompanyIndex, 10},
    {719, AnswerCompanyTitles, 14},
    {720, AnswerCompanySection, 104},
    {1102, AnswerSecurityCount, 8},
    {1104, AnswerSecurityList, 6},
    {1205, AnswerRankings, 4, 1343, 12},
    {1306, AnswerPriceTable, 10},
    {1307, AnswerForceSeries, 10},
    {1308, AnswerRatioSeries, 10},
    {1309, AnswerMinutes, 14, 1326},
    {1311, AnswerQuote, 10, 1328},
    {1313, AnswerQuoteList, 4, 1329},
    {1314, AnswerGridPage, 12, 1341, 20},
    {1315, AnswerGridQuotes, 4, 1342, 12},
    {1316, AnswerGridPage, 12},
    {1318, AnswerEnhancedQuotes, 4},
    {1322, AnswerStatistics, 10},
    {1324, AnswerBars, 18, 1325},
    {1327, AnswerTicks, 14, 4037},
    {1360, AnswerDealCount, 16},
    {1361, AnswerDeals, 16, 1362},
    {1370, AnswerOrderSizeRanking, 10},
    {1371, AnswerSingleCancelRanking, 10},
    {1372, AnswerTotalCancelRanking, 10},
    {1373, AnswerIndustryRanking, 8},
    {1721, AnswerFile, 110},
    {4013, AnswerBooks, 14},
    {4020, AnswerPastMinutes, 13, 4036},
    {4021, AnswerPastTicks, 18, 4038},
    {4023, AnswerPastBooks, 18},
    {4024, AnswerPastPriceTable, 14},
    {4029, AnswerDayQuotes, 4},
    {4040, AnswerDownload, 20},
    {4051, AnswerPopularity, 4},
    {4055, AnswerBigOrders, 14},
    {kVersionCheck, AnswerVersionCheck, 32},
    {4062, AnswerStatusNotice, 2},
    {4101, AnswerWarningConditions, 8},
    {4102, AnswerWarnings, 12},
    {4103, AnswerWarningHistory, 20},
};

} // namespace

std::optional<QByteArray> QuoteServer::Answer(int code, ByteReader request)
{
    for (const Route& route : kRoutes) {
        if (code == route.code || code == route.variantCode) {
            const int size = code == route.variantCode && route.variantSize >= 0 ? route.variantSize : route.size;
            if (kCodeSize + request.Remaining() < size)
                return std::nullopt;
            Query query{request, m_market, m_market.Now(), m_settings, m_files, m_warnings, code != route.code};
            query.clientsOnline = ConnectionCount();
            query.loginsToday = m_logins;
            query.attention = &m_attention;
            QByteArray answer = route.answer(query);
            m_logins += LetsIn(code, answer) ? 1 : 0;
            return query.refused || query.Overran() ? std::nullopt : std::optional(std::move(answer));
        }
    }
    return std::nullopt;
}

// The trading library checks for a new version on a line of its own, with a header all zero up to its length.
bool QuoteServer::TakesTag(uint8_t tag, int code) const
{
    return PacketServer::TakesTag(tag, code) || (tag == 0 && code == kVersionCheck);
}

// The speed test, the user's own login, the quote login itself and the version check.
bool QuoteServer::ServesBeforeLogin(int code) const
{
    constexpr int kProbe = 21, kUserLogin = 30, kUserCheck = 12;
    return code == kProbe || code == kUserLogin || code == kUserCheck || code == kLogin || code == kVersionCheck;
}

bool QuoteServer::LetsIn(int code, const QByteArray& answer) const
{
    return code == kLogin && answer.startsWith('\0');
}

const Security* Query::ReadSecurity()
{
    const Security* security = ReadCode(U16());
    refused = refused || !security;
    return security;
}

const Security* Query::ReadCode(int marketNumber)
{
    const QString code = Text(6);
    const Security* security = marketNumber <= kShanghai ? market.Find(marketNumber, code) : nullptr;
    if (security && attention)
        attention->Note(*security, now);
    return security;
}

std::vector<const Security*> Query::ReadEntries(size_t most, int skipped)
{
    std::vector<const Security*> securities;
    for (int count = U16(); count > 0 && !Overran(); --count) {
        const Security* security = ReadEntry();
        Skip(skipped);
        if (security && securities.size() < most)
            securities.push_back(security);
    }
    return securities;
}

std::optional<TradingDay> Query::DayAt(const Security* security, int date) const
{
    const int day = DayNumber(date);
    return security && now.DateOf(day) == date ? market.Day(*security, day, now) : std::nullopt;
}

} // namespace practice
