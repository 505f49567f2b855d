// What the readers make of answers: against the practice market's own figures, and on bodies made by hand.
#include "platform/clock.h"
#include "platform/files.h"
#include "practice/market/bars.h"
#include "practice/market/figures.h"
#include "practice/quote/encoding.h"
#include "practice_session.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/caches/info_categories.h"
#include "terminal/core/caches/intraday_cache.h"
#include "terminal/core/caches/version_maps.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/quote_session/protocol/order_link.h"

using namespace std::chrono_literals;
using testing::ElementsAre;

// The fields of packed records are compared by value.
#define EXPECT_PRICE(field, expected) EXPECT_NEAR(double(field), expected, 0.0006)
#define EXPECT_COUNT(field, expected) EXPECT_EQ(int64_t(field), int64_t(expected))

namespace {

constexpr int kDayBefore = 20240611;

using Readers = PracticeSession;

TEST(VarNumber, DecodesBothSignsAndSurvivesAnEndlessOne)
{
    const std::pair<const char*, int64_t> cases[] = {
        {"3f", 63}, {"40", 0}, {"8503", 197}, {"c503", -197}, {"bfffffff1f", 4294967295}};
    for (const auto& [hex, value] : cases) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        ByteReader body(bytes);
        EXPECT_EQ(DecodeVarNumber(body), value);
        EXPECT_TRUE(body.AtEnd() && !body.Overran());
    }
    const QByteArray endless(100, '\xFF');
    ByteReader body(endless);
    DecodeVarNumber(body);
    EXPECT_TRUE(body.Overran());
}

// A count wider than its field stops at the field's limit, and a negative one at zero, instead of wrapping.
TEST(VarNumber, ABookVolumeStopsAtItsLimits)
{
    // minute, price, a volume of 2^33, the first bid's price and a volume of -5
    QByteArray bytes = QByteArray::fromHex("0000"
                                           "00"
                                           "8080808040"
                                           "00"
                                           "45");
    bytes += QByteArray(2 + 4 * (kBookLevels - 1) + 2, '\0'); // the other prices and volumes, then the flags
    ByteReader body(bytes);
    const auto books = DecodeBookRecords(body, 1, 1, SeriesForm{});
    ASSERT_TRUE(books && books->size() == 1);
    EXPECT_EQ(uint32_t((*books)[0].volume), UINT32_MAX);
    EXPECT_EQ(uint32_t((*books)[0].bidVolume[0]), 0u);
}

TEST_F(Readers, TheLoginSetsTheClockAndWhatTheServerCanDo)
{
    m_market.SetTime({10, 31, 5});
    m_server.Settings().webPage = "https://broker.example/";
    g_settings.zfPeriod = 9;
    g_settings.netCondition = 0;
    g_tradingDate = 0;
    LogIn(practice::QuoteSettings::SmallBoard, true);
    EXPECT_EQ(g_serverClockOffset, 65);
    EXPECT_EQ(g_tradingDate, kTestDate);
    EXPECT_EQ(g_marketSessions[MARKET_SH], kDefaultSessions);
    EXPECT_EQ(g_settings.zfPeriod, 5);
    EXPECT_TRUE(g_f10SectionsSupported && !g_f10LargeBlocks);
    EXPECT_EQ(g_quoteServerText, m_server.Settings().name);
    EXPECT_FALSE(g_companyInfoSources[g_companyInfoSourceCount - 1].name.isEmpty());

    m_server.Settings().webPage = m_server.Settings().statusLink = "file:///bin/sh";
    LogIn(0, false);
    After(hq.RequestStatusNotice()).ReadStatusNotice();
    ASSERT_EQ(DesktopRequests().size(), 1U);
    EXPECT_EQ(DesktopRequests()[0].target, "https://broker.example/");
    EXPECT_EQ(g_statusNotice.link, "");
    Given(ByteWriter().I32(kDayBefore).Text("昨日的通告", 90).Take()).ReadStatusNotice();
    EXPECT_EQ(g_statusNotice.validUntil, 0);

    for (const auto& [serverTime, offset] : {std::pair{QTime(12, 30), 0}, {QTime(8, 30), -7200}}) {
        m_market.SetTime(serverTime);
        After(hq.RequestExtLogin("me", "")).ReadExtLoginAnswer();
        EXPECT_EQ(g_dsClockOffset, offset);
    }
    EXPECT_EQ(g_dsServerText, "moravel");
}

TEST_F(Readers, RefusalsAndNoticesReachTheCaller)
{
    practice::QuoteSettings& server = m_server.Settings();
    server.demandsVerification = true;
    server.servedBranches = QStringList{"01", "22"};
    const user_login_answer user = After(hq.RequestUserLogin("me", "", false)).ReadUserLoginAnswer().value();
    EXPECT_TRUE(user.accepted && user.needsTradeVerification);
    EXPECT_EQ(user.branchIds, server.servedBranches);

    for (const auto& [upgrade, level] : {std::pair{practice::Upgrade{6, false, "新版", "说明"}, UpgradeLevel::Offered},
                                         {{6, true, "新版", "说明"}, UpgradeLevel::Required},
                                         {{0, true, "新版", "说明"}, UpgradeLevel::None}}) {
        server.upgrade = upgrade;
        After(hq.RequestVersionCheck("1", 5.58F, 2)).ReadVersionCheck();
        const upgrade_notice saved = ReadUpgradeFlag().value();
        EXPECT_EQ(saved.level, level);
        EXPECT_EQ(saved.title.Text() + saved.text.Text(), "新版说明");
    }

    server.urgentNoticeNumber = 1;
    server.urgentNotice = {QString(60, u'题'), "来源", "正文"};
    EXPECT_TRUE(After(hq.RequestKeepAlive()).ReadKeepAlive()->hasNewUrgentNotice);
    EXPECT_FALSE(hq.ReadKeepAlive()->hasNewUrgentNotice);
    After(hq.RequestUrgentNotice("")).ReadUrgentNotice();
    const auto notice = ReadRecord<urgent_notice_record>(UserPath("tmp/urgent.dat")).value();
    EXPECT_EQ(g_urgentNoticeTitle, QString(45, u'题'));
    EXPECT_EQ(notice.source.Text() + notice.text.Text(), "来源正文");

    Given(ByteWriter().U16(2).Text("公告  ", 22).Text("新闻", 22).U16(117).U16(3).Zeros(80).Take())
        .ReadNewsCategories();
    g_serverCategories.clear();
    LoadServerCategories();
    ASSERT_EQ(g_serverCategories.size(), 2U);
    EXPECT_EQ(g_serverCategories[0].caption + g_serverCategories[0].path, "公告0612");
    EXPECT_EQ(std::pair(g_serverCategories[0].type, g_serverCategories[1].type), std::pair(117, 124));

    server.userRefusal = server.versionRefusal = m_extServer.Settings().refusal = "不行";
    server.refusesService = true;
    EXPECT_EQ(After(hq.RequestUserLogin("me", "", false)).ReadUserLoginAnswer()->message, "不行");
    EXPECT_FALSE(After(hq.RequestUserCheck("me")).ReadUserCheck());
    EXPECT_FALSE(After(hq.RequestLogin()).ReadLoginAnswer()->accepted);
    EXPECT_EQ(After(hq.RequestVersionCheck("1", 5.58F, 2)).ReadVersionCheck()->refusal, "不行");
    EXPECT_EQ(After(hq.RequestExtLogin("me", "")).ReadExtLoginAnswer()->text, "不行");
}

TEST_F(Readers, CapitalChangesReplaceEachSecuritysRunAndALostFileVoidsItsMap)
{
    const auto answer = [](std::initializer_list<std::tuple<int, QString, std::vector<int>>> entries) {
        ByteWriter body;
        body.U16(entries.size());
        for (const auto& [market, code, dates] : entries) {
            body.U8(market).Text(code, 6).U16(dates.size());
            for (const int date : dates)
                body.U8(market).Text(code, 7).I32(date).Zeros(17);
        }
        return body.Take();
    };
    const auto stored = [] {
        std::vector<int> dates;
        for (const capital_change_record& record : ReadCapitalChangeFile())
            dates.push_back(int(record.date));
        return dates;
    };
    Given(answer({{0, "000001", {1, 2}}, {1, "000001", {3}}, {1, "600000", {4}}})).ReadCapitalChanges();
    EXPECT_EQ(Given(answer({{1, "600839", {9}}, {0, "000001", {5, 6, 7}}, {1, "600000", {}}})).ReadCapitalChanges(), 3);
    EXPECT_THAT(stored(), ElementsAre(5, 6, 7, 3, 9));
    {
        const FullDisk full;
        EXPECT_EQ(Given(answer({{0, "000001", {8}}})).ReadCapitalChanges(), std::nullopt);
    }
    EXPECT_THAT(stored(), ElementsAre(5, 6, 7, 3, 9));

    const auto isCurrent = [this] {
        bank->capitalChanges = 12;
        EXPECT_TRUE(WriteVersionMap(VersionMap::CapitalChanges, {}, {bank, 1}));
        MarkUpToDateStockData({}, {bank, 1});
        return bank->capitalChanges < 0;
    };
    EXPECT_TRUE(isCurrent());
    AppendToFile(HqCachePath("gbbq"), "x");
    EXPECT_FALSE(isCurrent());
}

TEST_F(Readers, EveryFormOfQuoteGivesTheMarketsFigures)
{
    std::vector<SecurityId> all;
    for (const stock_code_record& record : g_stockTable->Records(MARKET_SH).first(80))
        all.push_back(record.Id());
    const auto expectMarket = [&](const auto& entries) {
        ASSERT_EQ(entries.size(), all.size());
        for (const SecurityId& security : all) {
            SCOPED_TRACE(security.code);
            const Stock stock = Find(security.market, security.code);
            const quote_snapshot got = g_stockTable->GetQuote(stock);
            const practice::Quote quote = m_market.QuoteOf(Listed(stock));
            const double tolerance = Listed(stock).IsIndex() ? 0.006 : 0.0006;
            for (const auto& [price, expected] : {std::pair{float(got.last), quote.day.close},
                                                  {float(got.open), quote.day.open},
                                                  {float(got.high), quote.day.high},
                                                  {float(got.low), quote.day.low},
                                                  {float(got.prevClose), quote.previousClose}})
                EXPECT_NEAR(price, expected, tolerance);
            EXPECT_COUNT(got.volume, quote.day.volume);
            EXPECT_COUNT(got.innerVolume + got.outerVolume, quote.day.volume);
            EXPECT_FLOAT_EQ(float(got.amount), float(quote.day.amount));
            if (!Listed(stock).IsIndex()) {
                EXPECT_PRICE(got.bidPrice[0], quote.book.bids[0].price);
                EXPECT_PRICE(got.askPrice[4], quote.book.asks[4].price);
                EXPECT_COUNT(got.askVolume[4], quote.book.asks[4].volume);
            }
        }
        Clock::Advance(1min);
    };
    expectMarket(After(hq.RequestQuoteList(all)).ReadQuotePush());
    expectMarket(After(hq.RequestGridQuotes(all)).ReadGridQuotes());
    LogIn(0, false);
    expectMarket(After(hq.RequestQuoteList(all)).ReadQuotePush());
    EXPECT_EQ(hq.ReadQuotePush(10).size(), 10U);
    LogIn(practice::QuoteSettings::SecondProtocol, true);
    expectMarket(After(hq.RequestQuoteList(all)).ReadQuotePush());

    After(hq.RequestQuote(bank)).ReadQuote(bank);
    const quote_extra extra = g_stockTable->GetQuoteExtra(bank);
    const practice::Book book = m_market.QuoteOf(Listed(bank)).book;
    EXPECT_PRICE(extra.askPrice[4], book.asks[9].price);
    EXPECT_COUNT(extra.bidVolume[0], book.bids[5].volume);
    EXPECT_TRUE(extra.askOrderCount > 0 && extra.askQueue[0] > 0);

    const practice::Stance stance = practice::StanceOf(m_market.Today(Listed(bank), m_market.Now()));
    After(hq.RequestGridQuotes(std::array{bank->Id()})).ReadGridQuotes();
    EXPECT_NEAR(double(bank->stopPrice), stance.stop, 0.006);
    After(hq.RequestMarketStatistics(bank)).ReadMarketStatistics(bank);
    EXPECT_NEAR(double(bank->targetPrice), stance.target, 0.006);
}

TEST_F(Readers, IndexesAndContractsHaveTheirOwnFiguresInTheBook)
{
    const auto record = [](const QString& code, std::initializer_list<int64_t> book) {
        ByteWriter body;
        practice::PutNumbers(body.U8(MARKET_SH).Text(code, 6).U16(0), {300000, -1000, 0, 0, -300000, 0, 150, 1, 1});
        practice::PutNumbers(body.F32(0), {0, 0, 0});
        practice::PutNumbers(body, book);
        const QByteArray bytes = body.U16(0).Take();
        ByteReader reader(bytes);
        const quote_snapshot quote = DecodeQuoteEntry(reader, {.fiveLevels = false}).quote;
        EXPECT_TRUE(reader.AtEnd() && !reader.Overran());
        return quote;
    };
    const quote_snapshot composite = record("999999", {-50, 1, 2, 700, 300, 3, 4, 0, 0, 5, 299000, 0, 0});
    EXPECT_EQ(float(composite.low), 0);
    EXPECT_PRICE(composite.lead, 1.5);
    EXPECT_PRICE(composite.furtherPrice, 2999.5);
    EXPECT_PRICE(composite.askPrice[1], 40000);
    EXPECT_PRICE(composite.askPrice[2], 2990);
    EXPECT_COUNT(composite.FallingCount(), 300);

    const quote_snapshot contract = record("IF0809", {5000, -20, 20, 77, 100, 1, 2, 3, 4, 5, 6});
    EXPECT_COUNT(contract.openInterest, 5000);
    EXPECT_PRICE(contract.askPrice[0], 3000.2);
    EXPECT_PRICE(contract.askPrice[1], 77);
    EXPECT_PRICE(contract.askPrice[2], 2991);
    EXPECT_COUNT(contract.askVolume[2], 6);
}

TEST_F(Readers, AQuoteIsStoredUnderItsOwnCodeAndFeedsTheOrderLink)
{
    std::vector<float> sent;
    g_orderLink = {bank->Id(), false, [&](const quote_snapshot& quote) { sent.push_back(float(quote.last)); }};
    After(hq.RequestQuoteList(std::array{fund->Id(), bank->Id()})).ReadQuotePush();
    EXPECT_THAT(sent, ElementsAre(GetLastPrice(bank)));
    EXPECT_TRUE(g_orderLink.updated);

    const Stock other = Find(MARKET_SH, "600839");
    EXPECT_EQ(float(After(hq.RequestQuote(fund)).ReadQuote(other)->last), 0);
    EXPECT_FALSE(g_orderLink.sendToWindow);
    EXPECT_FALSE(hq.RequestQuote(nullptr) || hq.RequestOrderSizeRanking(1, 0) ||
                 hq.RequestTickByTick(bank, 0, 1, true));
}

TEST_F(Readers, RankingsKeepOnlyWhatTheTableCanShow)
{
    fund->prevClose = 0;
    ByteWriter body;
    body.U8(30);
    for (int row = 0; row < 9 * 30; ++row)
        body.U8(MARKET_SH).Text(row == 0 ? "510050" : row == 1 ? "123456" : "600000", 6).F32(8).F32(float(row));
    const Rankings rankings = Given(body.Take()).ReadRankings();
    EXPECT_EQ(rankings[0].size(), 20U);
    EXPECT_EQ(std::pair(rankings[0][0].value, rankings[8][0].value), std::pair(2.0F, 240.0F));

    constexpr int kWatchedLongOffset = 1801;
    After(hq.RequestOnlinePopularity());
    const auto popularity = Given(QByteArray(g_quoteConn->Answer().body).replace(kWatchedLongOffset + 1, 6, "123456"))
                                .ReadOnlinePopularity();
    EXPECT_FALSE(popularity->complete || popularity->watchedNow.empty());
    EXPECT_TRUE(popularity->watchedLong.empty() && popularity->neglectedNow.empty());
}

TEST_F(Readers, TheDaysSeriesAgreeWithTheMarketAndAreCached)
{
    LogIn(practice::QuoteSettings::SecondProtocol, true);
    ASSERT_TRUE(ResetIntradayCaches(MARKET_SH, g_stockTable->GetStockCount(StockCount::Shanghai)));
    Clock::Set(kTestDate, {13, 20, 30});
    for (const Stock stock : {bank, fund}) {
        const practice::TradingDay& today = m_market.Today(Listed(stock), m_market.Now());
        const std::vector<practice::Minute> minutes = today.Minutes();
        const minute_day day = After(hq.RequestMinuteData(stock)).ReadMinuteData(stock).value();
        ASSERT_EQ(day.count, std::ssize(minutes));
        const minute_point newest = day.points[day.count - 1];
        EXPECT_COUNT(newest.minute, 13 * 60 + 20);
        EXPECT_PRICE(newest.price, today.Price());
        EXPECT_PRICE(newest.average, minutes.back().average);
        EXPECT_PRICE(newest.iopv, stock == fund ? practice::UnitValue(today, today.Price()) : 0);
        EXPECT_TRUE(hq.FindCachedMinuteData(stock, day.count, kDefaultSessions));
        EXPECT_FALSE(hq.FindCachedMinuteData(stock, day.count + 1, kDefaultSessions));

        const tick_trade tick = After(hq.RequestTicks(stock, 0, 200)).ReadTicks(stock, 200, true).back();
        EXPECT_COUNT(tick.price, std::lround(today.Price() * 1000));
        EXPECT_COUNT(tick.volume, today.LastTrade().volume);
        EXPECT_EQ(ReadTickCache(stock).size(), 180U);

        const book_record book = After(hq.RequestBookHistory(stock, 0, 25)).ReadBookHistory(stock, 25, true).back();
        EXPECT_PRICE(book.askPrice[1], today.BookAfter(today.LastTrade()).asks[1].price);
        EXPECT_EQ(ReadTickStatCache(stock).size(), 20U);

        const auto deal = After(hq.RequestTickByTick(stock, 0, 9, true)).ReadTickByTick(9).records.back();
        EXPECT_COUNT(deal.price, std::lround(today.Price() * 10000));
        EXPECT_EQ(deal.SecondOfDay() / 60, 13 * 60 + 20);
        EXPECT_COUNT(After(hq.RequestPriceTable(stock)).ReadPriceTable(stock, 999).back().price,
                     std::lround(today.Total().high * 1000));

        const minute_day past =
            After(hq.RequestHistoryMinuteData(stock, kDayBefore)).ReadHistoryMinuteData(stock, kDayBefore).value();
        EXPECT_PRICE(past.prevClose, m_market.Day(Listed(stock), today.Day() - 1, m_market.Now())->PreviousClose());
        EXPECT_PRICE(ReadMinuteCache(stock, kDayBefore).value().points[239].price, today.PreviousClose());
    }
    const practice::Trade trade = m_market.QuoteOf(Listed(index)).lastTrade;
    EXPECT_COUNT(After(hq.RequestTicks(index, 0, 1)).ReadTicks(index, 1).at(0).volume, trade.amount / 10000);
}

TEST_F(Readers, BarsComeFromTheServerThenTheCacheAndOfflineFromTheFiles)
{
    const bar_request page{.count = g_barPageSize};
    const std::vector<kline_bar> bars = After(hq.RequestBars(index, page)).ReadBars(index, page.period, page.start);
    const auto expected = practice::BarsOf(m_market, Listed(index), practice::Period::Day, 1, 0, page.count);
    ASSERT_EQ(bars.size(), expected.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].date, expected[i].date);
        EXPECT_NEAR(bars[i].low, expected[i].bar.low, 0.001);
        EXPECT_NEAR(bars[i].close, expected[i].bar.close, 0.001);
        EXPECT_GT(bars[i].risingCount + bars[i].fallingCount, 0);
    }

    Clock::Advance(30min);
    const quote_snapshot quote = After(hq.RequestQuote(index)).ReadQuote(index).value();
    const bar_request_result cached = hq.RequestBars(index, page);
    ASSERT_EQ(cached.outcome, bar_request_result::Served);
    EXPECT_EQ(cached.bars.front(), bars.front());
    EXPECT_EQ(cached.bars.back().close, float(quote.last));

    LogIn(0, false);
    EXPECT_EQ(hq.RequestBars(index, {KLINE_PERIOD::Quarter}).outcome, bar_request_result::Withheld);
    for (const DownloadKind kind : {DownloadKind::Day, DownloadKind::Exday, DownloadKind::Min5})
        ASSERT_TRUE(After(hq.RequestDownload(bank, 20240603, kDayBefore, kind)).SaveDownloadAnswer(bank));
    EXPECT_GT(GetExdayFileCount(bank), 0);

    g_quoteConn->Disconnect();
    EXPECT_EQ(hq.RequestBars(bank, page).outcome, bar_request_result::NotSent);
    g_isOnline = false;
    EXPECT_PRICE(hq.RequestBars(bank, {KLINE_PERIOD::Min5, 1, 0, 48}).bars.at(47).close, double(bank->prevClose));
}

TEST_F(Readers, AdditionalMarketListsSkipStrangersAndBarsWithoutPricesGoFlat)
{
    ByteWriter list;
    list.U16(3);
    list.U8(future->market).Text(future->Code(), 9).Write(quote_snapshot{.last = 1, .hasExtra = 1});
    list.Write(ds_quote_extra{.unit = 300});
    list.U8(future->market).Text("NONE", 9).Write(quote_snapshot{});
    list.U8(hongKong->market).Text(hongKong->Code(), 9).Write(quote_snapshot{.last = 3});
    EXPECT_THAT(Given(list.Take(), g_dsConn).ReadExtQuotePush(1), ElementsAre(future->Id()));
    EXPECT_COUNT(g_stockTable->GetDsQuoteExtra(future).unit, 300);
    EXPECT_EQ(GetLastPrice(hongKong), 3);

    const std::vector<kline_bar> sent = {{20240605, 5, 5, 5, 5, 1, 1},
                                         {20240606, 0, 6, 6, 6, 1, 1},
                                         {20240607, 7, 7, 0, 7, 1, 1},
                                         {20240611, 0, 0, 0, 0, 1, 1},
                                         {kTestDate, 9, 9, 9, 9, 1, 1}};
    g_settings.dayWriteDisk = true;
    EXPECT_THAT(
        Given(ByteWriter().Zeros(18).U16(5).Bytes(BytesOfRecords(sent)).Take(), g_dsConn)
            .ReadExtBars(future, KLINE_PERIOD::Day, 0),
        ElementsAre(sent[0], sent[1], kline_bar{20240607, 6, 6, 6, 6}, kline_bar{20240611, 6, 6, 6, 6}, sent[4]));
    EXPECT_EQ(ReadBarFile(future, KLINE_PERIOD::Day).back().date, kDayBefore);
}

} // namespace
