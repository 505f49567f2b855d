// Every body code of both channels: its request byte for byte, and its answer whole, cut short and garbled.
#include "platform/files.h"
#include "practice_session.h"
#include "support/prompt_script.h"
#include "terminal/core/caches/intraday_cache.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/user_settings.h"

#include <QDirIterator>
#include <QRandomGenerator>

namespace {

using Feature = practice::QuoteSettings::Feature;

struct ServerMode {
    uint8_t features;
    bool deepQuotes = false;
};
constexpr ServerMode kPlain{0};
constexpr ServerMode kFunds{Feature::FundLists | Feature::SecondProtocol};
constexpr ServerMode kFull{Feature::FundLists | Feature::SecondProtocol | Feature::PeriodGrid, true};

constexpr int kDayBefore = 20240611;
constexpr int kAll = INT_MAX;

struct Exchange {
    int code;
    // After the code: b, w and l are numbers of 8, 16 and 32 bits, t<width> a padded text, x hex digits, z zeros.
    QString fields;
    std::function<bool()> request;
    std::function<bool()> read; // whether it got something
    ServerMode mode = kPlain;
    int needed = kAll; // an answer of fewer bytes is damaged
};

QByteArray ExpectedBody(const Exchange& exchange)
{
    ByteWriter body;
    body.U16(exchange.code);
    for (const QString& field : exchange.fields.split(' ', Qt::SkipEmptyParts)) {
        const QString value = field.sliced(1);
        switch (field[0].toLatin1()) {
        case 'b': body.U8(value.toInt()); break;
        case 'w': body.U16(value.toInt()); break;
        case 'l': body.I32(value.toInt()); break;
        case 'z': body.Zeros(value.toInt()); break;
        case 'x': body.Bytes(QByteArray::fromHex(value.toLatin1())); break;
        default: body.Text(value.section(':', 1), value.section(':', 0, 0).toInt());
        }
    }
    return body.Take();
}

// All that a reader may change.
QByteArray StoredState()
{
    ByteWriter state;
    for (const auto records : {g_stockTable->Records(MARKET_SH), g_stockTable->DsRecords()}) {
        for (const stock_code_record& record : records)
            state.Write(record).Write(g_stockTable->GetQuote(&record));
    }
    for (QDirIterator files(TestDirectory(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
        state.Bytes(ReadFile(files.next()).value());
    return state.Bytes(BytesOfRecords(g_dsMarkets)).Write(g_marketSessions).Take();
}

class BodyCodes : public PracticeSession {
protected:
    void SetUp() override
    {
        PracticeSession::SetUp();
        ASSERT_TRUE(ResetIntradayCaches(MARKET_SH, g_stockTable->GetStockCount(StockCount::Shanghai)));
        m_two = {bank->Id(), fund->Id()};
        m_server.Settings().urgentNotice = {"标题", "来源", "正文"};
        m_server.Files().Set("a.dat", "contents");
        m_server.Warnings().Raise(Listed(bank), practice::WarningCondition::FastRise);
        g_settings.bigVolTick = 1;
    }

    std::vector<Exchange> LoginExchanges();
    std::vector<Exchange> TextExchanges();
    std::vector<Exchange> QuoteExchanges();
    std::vector<Exchange> SeriesExchanges();
    std::vector<Exchange> DsExchanges();

    // Makes each exchange, checks the request, and hands on the answer.
    void ForEach(const std::function<void(const Exchange&, CQuoteConnection*, const QByteArray&)>& check)
    {
        for (const auto& family :
             {LoginExchanges(), TextExchanges(), QuoteExchanges(), SeriesExchanges(), DsExchanges()}) {
            for (const Exchange& exchange : family) {
                SCOPED_TRACE(exchange.code);
                const bool ds = exchange.code >= int(BodyCode::ExtHeartbeat);
                m_server.Settings().wantsLongNoticeRequest = exchange.code == int(BodyCode::UrgentNoticeForUser);
                LogIn(exchange.mode.features, exchange.mode.deepQuotes);
                After(exchange.request());
                const practice::ReceivedRequest request =
                    ds ? m_extServer.Received().back() : m_server.Received().back();
                EXPECT_EQ(request.header[0], ds ? 0x01 : 0x0C);
                if (exchange.fields != "enciphered") {
                    EXPECT_EQ(request.body.toHex(), ExpectedBody(exchange).toHex());
                }
                CQuoteConnection* connection = ds ? g_dsConn : g_quoteConn;
                check(exchange, connection, QByteArray(connection->Answer().body));
            }
        }
    }

    std::vector<SecurityId> m_two;
};

#define DO(expression) [this] { return bool(expression); }
#define SOME(expression) [this] { return !(expression).empty(); }
#define WRITES(call, file) [this] { return hq.call, FileSize(UserPath(file)) > 0 && RemoveFile(UserPath(file)); }

const QString kBank = "w1 t6:600000 ";
const QString kFund = "w1 t6:510050 ";
const QString kTwo = "w2 b1 t6:600000 b1 t6:510050";

// clang-format off
std::vector<Exchange> BodyCodes::LoginExchanges()
{
    return {
        {30, "t13:abcdefghijkl t13:secret b1 z3", DO(hq.RequestUserLogin("abcdefghijklmn", "secret", true)),
         DO(hq.ReadUserLoginAnswer()), kPlain, 52},
        {12, "b2 b2 t13:me z21", DO(hq.RequestUserCheck("me")), DO(hq.ReadUserCheck()), kPlain, 1},
        {13, "b1", DO(hq.RequestLogin()), DO(hq.ReadLoginAnswer()), kPlain, 68},
        {4059, "t11:123456789 x5c8fb240 b1 z14", DO(hq.RequestVersionCheck("1234567890", 5.58F, 2)),
         DO(hq.ReadVersionCheck()), kPlain, 178},
        {4062, "", DO(hq.RequestStatusNotice()), DO((hq.ReadStatusNotice(), std::exchange(g_statusNotice, {}).validUntil)),
         kPlain, 4},
        {2, "", DO(hq.RequestNewsCategories()), WRITES(ReadNewsCategories(), "tmp/rxxm.cfg")},
        {4101, "w200 l0", DO(hq.RequestWarningDefinitions()), SOME(hq.ReadWarningDefinitions())},
        {5, "", DO(hq.RequestUrgentNotice("me")), WRITES(ReadUrgentNotice(), "tmp/urgent.dat")},
        {10, "t54:me", DO(hq.RequestUrgentNotice("me")), WRITES(ReadUrgentNotice(), "tmp/urgent.dat")},
        {4, "", DO(hq.RequestKeepAlive()), DO(hq.ReadKeepAlive())},
        {1102, "w1 l20240612", DO(hq.RequestSecurityCount(MARKET_SH, kTestDate)), DO(hq.ReadSecurityCount() >= 100)},
        {1104, "w1 w90", DO(hq.RequestSecurityListPart(MARKET_SH, 90)), SOME(hq.ReadSecurityListPart())},
        {16, kTwo, DO(hq.RequestBaseInfo(m_two)), DO(hq.ReadBaseInfo({}, g_stockTable->Records(MARKET_SH)) == 2)},
        {15, kTwo, DO(hq.RequestCapitalChanges(m_two)), DO(hq.ReadCapitalChanges() == 2)},
    };
}

std::vector<Exchange> BodyCodes::TextExchanges()
{
    const auto size = DO(hq.ReadAnswerStatus().value > 0);
    const auto text = DO(!hq.ReadAnswerText().Part().isEmpty());
    const auto section = [this] {
        company_info_category category = After(hq.RequestCompanyInfoCategory(bank->Id(), 1)).ReadCompanyInfoTitles().at(0);
        category.key = "600000.txt";
        category.offset = 3;
        category.length = 70;
        return hq.RequestCompanyInfoSection(bank->Id(), 1, 0, category);
    };
    return {
        {709, "t40:a.dat", DO(hq.RequestFileInfo("a.dat")), size, kPlain, 4},
        {704, "l2 t40:a.dat", DO(hq.RequestFilePart("a.dat", 2)), text, kPlain, 3},
        {1721, "l2 l30000 t100:a.dat", DO(hq.RequestFile("a.dat", 2)), DO(hq.ReadAnswerData().Part() == "ntents")},
        {702, "w0 w1", DO(hq.RequestNewsTitles(0, 1)), text, kPlain, 3},
        {710, "w0 w1", DO(hq.RequestNewsItem(0, 1)), size, kPlain, 4},
        {706, "w0 w1 l2", DO(hq.RequestRemoteNewsPart(0, 1, 2)), text, kPlain, 3},
        {711, kBank, DO(hq.RequestCompanyInfo(bank->Id())), size, kPlain, 4},
        {707, "l5 " + kBank, DO(hq.RequestCompanyInfoBlock(bank->Id(), 5, false)), text, kPlain, 3},
        {715, "l5 " + kBank, DO(hq.RequestCompanyInfoBlock(bank->Id(), 5, true)), text, kPlain, 3},
        {714, kBank, DO(hq.RequestCompanyInfoIndex(bank->Id())), SOME(hq.ReadCompanyInfoIndex())},
        {719, kBank + "w1 w0", DO(hq.RequestCompanyInfoCategory(bank->Id(), 1)), SOME(hq.ReadCompanyInfoTitles())},
        {720, kBank + "w0 t80:600000.txt l3 l70 w1 w0", section, DO(hq.ReadCompanyInfoText().size())},
        {4102, "w50 l1 l0", DO(hq.RequestServerWarnings(1)), SOME(hq.ReadCodeList(50))},
        {4103, "w50 l20240611 l20240612 l1 l0", DO(hq.RequestRemoteWarnQuery(kDayBefore, kTestDate, 1)),
         SOME(hq.ReadCodeList(50))},
    };
}

std::vector<Exchange> BodyCodes::QuoteExchanges()
{
    const auto quote = DO(hq.ReadQuote(bank));
    const auto list = SOME(hq.ReadQuotePush());
    const auto page = DO(hq.RequestGridPage({0, 14, 1, 3, GridOrder::Descending}));
    const auto grid = SOME(hq.ReadGridQuotes());
    const auto rankings = SOME(hq.ReadRankings()[0]);
    const auto stamped = [this] {
        SetTestQuote(g_stockTable->GetIndex(bank), {.stamp = 77});
        SetTestQuote(g_stockTable->GetIndex(fund), {});
        return hq.RequestQuoteList(m_two);
    };
    const auto dayQuotes = [this] {
        const quote_snapshot before = g_stockTable->GetQuote(fund);
        SetTestQuote(g_stockTable->GetIndex(fund), {});
        hq.ReadDayQuotes();
        const bool stored = g_stockTable->GetQuote(fund).last > 0;
        SetTestQuote(g_stockTable->GetIndex(fund), before);
        return stored;
    };
    return {
        {1311, kBank, DO(hq.RequestQuote(bank)), quote},
        {1328, kBank, DO(hq.RequestQuote(bank)), quote, kFunds},
        {1313, kTwo, DO(hq.RequestQuoteList(m_two)), list},
        {1329, kTwo, DO(hq.RequestQuoteList(m_two)), list, kFunds},
        {1318, "w2 b1 t6:600000 l77 b1 t6:510050 l0", stamped, list, kFull},
        {1314, "w0 w14 w1 w3 w1", page, grid},
        {1316, "w0 w14 w1 w3 w1", page, grid, kFunds},
        {1341, "w0 w14 w1 w3 w1 w5 z6", page, grid, kFull},
        {1315, kTwo, DO(hq.RequestGridQuotes(m_two)), grid},
        {1342, "w5 z6 " + kTwo, DO(hq.RequestGridQuotes(m_two)), grid, kFull},
        {4029, kTwo, DO(hq.RequestDayQuotes(m_two)), dayQuotes},
        {1205, "b0 b4", DO(hq.RequestRankings(0, 4)), rankings},
        {1343, "b0 w5 z6 b4", DO(hq.RequestRankings(0, 4)), rankings, kFull},
        {4051, "w0", DO(hq.RequestOnlinePopularity()), SOME(OrEmpty(hq.ReadOnlinePopularity()).neglectedLong), kPlain, 3565},
        {1370, "w1 w2 l0", DO(hq.RequestOrderSizeRanking(1, 2)), DO(hq.ReadOrderSizeRanking()), kFull},
        {1371, "w1 w2 l0", DO(hq.RequestSingleCancelRanking(1, 2)), DO(hq.ReadSingleCancelRanking()), kFull},
        {1372, "w1 w2 l0", DO(hq.RequestTotalCancelRanking(1, 2)), DO(hq.ReadTotalCancelRanking()), kFull},
        {1373, "w1 l0", DO(hq.RequestIndustryTurnoverRanking(1)), DO(hq.ReadIndustryTurnoverRanking()), kFull},
    };
}

std::vector<Exchange> BodyCodes::SeriesExchanges()
{
    constexpr bar_request kWeeks{.period = KLINE_PERIOD::Week, .start = 2, .count = 3};
    const auto bars = [this, kWeeks](Stock stock) {
        return [=, this] { return hq.RequestBars(stock, kWeeks).outcome == bar_request_result::Sent; };
    };
    const auto force = [this] {
        MinuteSeries points{};
        hq.ReadBidAskForceSeries(points);
        return points[0].bidSum > 0;
    };
    const auto download = [this] {
        return hq.SaveDownloadAnswer(bank) && RemoveFile(DataPath("sh/lday/sh600000.day"));
    };
    const QString day = "l20240611 ";
    return {
        {1309, kBank + "w1 w0", DO(hq.RequestMinuteData(bank, true)), DO(hq.ReadMinuteData(bank, true))},
        {1326, kFund + "w0 w0", DO(hq.RequestMinuteData(fund)), DO(hq.ReadMinuteData(fund)), kFunds},
        {4020, day + "b1 t6:600000", DO(hq.RequestHistoryMinuteData(bank, kDayBefore)),
         DO(hq.ReadHistoryMinuteData(bank, kDayBefore))},
        {4036, day + "b1 t6:510050", DO(hq.RequestHistoryMinuteData(fund, kDayBefore)),
         DO(hq.ReadHistoryMinuteData(fund, kDayBefore)), kFunds},
        {1307, kBank, DO(hq.RequestBidAskForceSeries(bank)), force},
        {1308, kBank, DO(hq.RequestVolumeRatioSeries(bank)), SOME(hq.ReadVolumeRatioSeries(bank, 240))},
        {1322, "w1 t6:999999", DO(hq.RequestMarketStatistics(index)), DO(hq.ReadMarketStatistics(index))},
        {1306, kBank, DO(hq.RequestPriceTable(bank)), SOME(hq.ReadPriceTable(bank, kAll))},
        {4024, day + kBank, DO(hq.RequestHistoryPriceTable(bank, kDayBefore)),
         SOME(hq.ReadHistoryPriceTable(bank, kAll).records)},
        {1327, kBank + "w2 w3", DO(hq.RequestTicks(bank, 2, 3)), SOME(hq.ReadTicks(bank, 3, true))},
        {4037, kFund + "w2 w3", DO(hq.RequestTicks(fund, 2, 3, true)), SOME(hq.ReadTicks(fund, 3)), kFunds},
        {4021, day + kBank + "w2 w3", DO(hq.RequestHistoryTicks(bank, kDayBefore, 2, 3)),
         SOME(hq.ReadHistoryTicks(bank, 3).records)},
        {4038, day + kFund + "w2 w3", DO(hq.RequestHistoryTicks(fund, kDayBefore, 2, 3)),
         SOME(hq.ReadHistoryTicks(fund, 3).records), kFunds},
        {4013, kBank + "w2 w3", DO(hq.RequestBookHistory(bank, 2, 3)), SOME(hq.ReadBookHistory(bank, 3, true))},
        {4023, day + kBank + "w2 w3", DO(hq.RequestHistoryBook(bank, kDayBefore, 2, 3)), SOME(hq.ReadHistoryBook(bank, 3))},
        {4055, "l0 l1 l0", DO(hq.RequestBigOrders(0)), SOME(hq.ReadBigOrders(kAll).records)},
        {1360, kBank + "l9 w0", DO(hq.RequestTickByTickCount(bank, 9)),
         DO(hq.ReadTickByTickCount(bank) > 9 && !hq.ReadTickByTickCount(fund)), kFull},
        {1361, kBank + "l2 w3", DO(hq.RequestTickByTick(bank, 2, 3, true)), SOME(hq.ReadTickByTick(3).records), kFull},
        {1362, kBank + "l2 w3", DO(hq.RequestTickByTick(bank, 2, 3, false)), SOME(hq.ReadTickByTick(3).records), kFull},
        {1324, kBank + "w5 w1 w3 w2", bars(bank), SOME(hq.ReadBars(bank, KLINE_PERIOD::Day, 0))},
        {1325, kFund + "w5 w1 w3 w2", bars(fund), SOME(hq.ReadBars(fund, KLINE_PERIOD::Day, 0)), kFunds},
        {4040, kBank + "l20240603 " + day + "w4", DO(hq.RequestDownload(bank, 20240603, kDayBefore, DownloadKind::Day)),
         download},
    };
}

std::vector<Exchange> BodyCodes::DsExchanges()
{
    const QString contract = "b47 t9:IFL0 ";
    return {
        {9300, "enciphered", DO(hq.RequestExtLogin("me", "secret")),
         DO(OrEmpty(hq.ReadExtLoginAnswer()).accepted && m_extServer.LastLogin().password == "secret"), kPlain, 61},
        {9200, "", DO(hq.RequestExtHeartbeat()), DO(hq.ReadExtHeartbeat())},
        {9205, "l1 w2", DO(hq.RequestExtCodeList(1, 2)), SOME(OrEmpty(hq.ReadExtCodeList()))},
        {9202, "l1 w2", DO(hq.RequestExtTradingTimes(1, 2)), SOME(OrEmpty(hq.ReadExtTradingTimes()))},
        {9210, contract, DO(hq.RequestExtQuote(future)), DO(hq.ReadExtQuote())},
        {9211, "w1 " + contract, DO(hq.RequestExtQuoteList(std::array{future->Id()})), SOME(hq.ReadExtQuotePush())},
        {9216, "b47 w14 w0 w2 w0", DO(hq.RequestExtGridPage({47, 14, 0, 2})), SOME(hq.ReadExtQuotePush())},
        {9212, contract + "l2 w3", DO(hq.RequestExtTicks(future, 2, 3)), SOME(hq.ReadExtTicks(3))},
        {9213, contract, DO(hq.RequestExtMinuteData(future)), SOME(hq.ReadExtMinuteData(kAll))},
        {9215, contract + "w4 w1 l0 w3", DO(hq.RequestExtBars(future, {.count = 3})),
         DO(hq.ReadExtBars(future, KLINE_PERIOD::Day, 0).size() == 3 && hq.GetExtAnswerSecurity() == future->Id())},
        {9217, contract, DO(hq.RequestExtPriceTable(future)), SOME(hq.ReadExtPriceTable(kAll))},
        {9218, "b1 b4 b31 t9:" + hongKong->Code(), DO(hq.RequestExtTextLines(hongKong, 1, 4)), SOME(hq.ReadExtTextLines(4))},
        {9204, "", DO(hq.RequestExtMarkets()), DO(hq.ReadExtMarkets())},
    };
}
// clang-format on

TEST_F(BodyCodes, EachIsAskedAndReadAndStoresNothingOfAnAnswerCutShort)
{
    ForEach([this](const Exchange& exchange, CQuoteConnection* connection, const QByteArray& answer) {
        const QByteArray before = StoredState();
        for (qsizetype size = std::min<qsizetype>(exchange.needed, answer.size()) - 1; size > 0;
             size -= 1 + size / 50) {
            Given(answer.first(size), connection);
            ASSERT_FALSE(exchange.read()) << size << " bytes of " << answer.size();
        }
        EXPECT_TRUE(StoredState() == before);
        Given(answer, connection);
        EXPECT_TRUE(exchange.read());
    });
}

TEST_F(BodyCodes, NoAnswerCanMakeAReaderOverrun)
{
    AnswerAllOthers(Button::Ok);
    QRandomGenerator dice(1);
    ForEach([&](const Exchange& exchange, CQuoteConnection* connection, const QByteArray& answer) {
        for (int round = 0; round < 40; ++round) {
            QByteArray garbled = answer;
            // Counts and lengths stand near the start.
            for (const qsizetype reach : {qsizetype(20), answer.size()})
                garbled[dice.bounded(std::min(reach, answer.size()))] = char(round % 2 ? 0xFF : dice());
            Given(round == 0 ? QByteArray(2000, '\xFF') : round == 1 ? QByteArray(2000, '\x7F') : garbled, connection);
            exchange.read();
        }
    });
}

} // namespace
