#include "practice/quote/quote_server.h"

#include "practice/quote/answers.h"
#include "practice/quote/attention.h"

namespace practice {

namespace {

struct Route {
    int code;
    QByteArray (*answer)(Query&);
    int variantCode = -1;
};

constexpr int kLogin = 13;
constexpr int kVersionCheck = 4059;

constexpr Route kRoutes[] = {
    {2, AnswerNewsCategories},
    {4, AnswerKeepAlive},
    {5, AnswerUrgentNotice, 10},
    {12, AnswerUserCheck},
    {kLogin, AnswerLogin},
    {15, AnswerCapitalChanges},
    {16, AnswerBaseInfo},
    {21, AnswerProbe},
    {30, AnswerUserLogin},
    {702, AnswerNewsTitles},
    {704, AnswerFilePart},
    {706, AnswerNewsPart},
    {707, AnswerCompanyTextBlock, 715},
    {709, AnswerFileInfo},
    {710, AnswerNewsLength},
    {711, AnswerCompanyTextLength},
    {714, AnswerCompanyIndex},
    {719, AnswerCompanyTitles},
    {720, AnswerCompanySection},
    {1102, AnswerSecurityCount},
    {1104, AnswerSecurityList},
    {1205, AnswerRankings, 1343},
    {1306, AnswerPriceTable},
    {1307, AnswerForceSeries},
    {1308, AnswerRatioSeries},
    {1309, AnswerMinutes, 1326},
    {1311, AnswerQuote, 1328},
    {1313, AnswerQuoteList, 1329},
    {1314, AnswerGridPage, 1341},
    {1315, AnswerGridQuotes, 1342},
    {1316, AnswerGridPage},
    {1318, AnswerEnhancedQuotes},
    {1322, AnswerStatistics},
    {1324, AnswerBars, 1325},
    {1327, AnswerTicks, 4037},
    {1360, AnswerDealCount},
    {1361, AnswerDeals, 1362},
    {1370, AnswerOrderSizeRanking},
    {1371, AnswerSingleCancelRanking},
    {1372, AnswerTotalCancelRanking},
    {1373, AnswerIndustryRanking},
    {1721, AnswerFile},
    {4013, AnswerBooks},
    {4020, AnswerPastMinutes, 4036},
    {4021, AnswerPastTicks, 4038},
    {4023, AnswerPastBooks},
    {4024, AnswerPastPriceTable},
    {4029, AnswerDayQuotes},
    {4040, AnswerDownload},
    {4051, AnswerPopularity},
    {4055, AnswerBigOrders},
    {kVersionCheck, AnswerVersionCheck},
    {4062, AnswerStatusNotice},
    {4101, AnswerWarningConditions},
    {4102, AnswerWarnings},
    {4103, AnswerWarningHistory},
};

} // namespace

std::optional<QByteArray> QuoteServer::Answer(int code, ByteReader request)
{
    for (const Route& route : kRoutes) {
        if (code == route.code || code == route.variantCode) {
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
