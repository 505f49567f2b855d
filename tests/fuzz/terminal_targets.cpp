// The terminal's decoders: the quote servers' framing and answers, its archives, sectors, layouts and formulas, the
// binary files of its user and cache directories, the information host's answers and the information folder, the
// selections' scheme files and the selection plug-ins' descriptions.
#include "libs/info_client/info_content.h"
#include "platform/bytes.h"
#include "platform/gbk.h"
#include "platform/profile.h"
#include "terminal/core/bars/bar_files.h"
#include "terminal/core/bars/page_cache.h"
#include "terminal/core/caches/intraday_cache.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/expression.h"
#include "terminal/core/files/drawn_lines.h"
#include "terminal/core/files/share_reform.h"
#include "terminal/core/files/unzip.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/ds_markets.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/color_scheme.h"
#include "terminal/core/settings/column_files.h"
#include "terminal/core/settings/grid_tabs.h"
#include "terminal/core/settings/info_config.h"
#include "terminal/core/watch/server_warnings.h"
#include "terminal/quote_session/login/trade_verification.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/quote_session/transport/answer_framer.h"
#include "terminal/tools/combined_scheme.h"
#include "terminal/tools/condition_rules.h"
#include "terminal/tools/custom_conditions.h"
#include "terminal/tools/plugin_host.h"
#include "terminal/views/layout_tree.h"
#include "tests/fuzz/fuzz_target.h"

#include <QCoreApplication>
#include <QCryptographicHash>

namespace {

stock_code_record MakeRecord(int market, const char* code, float prevClose)
{
    stock_code_record record{};
    record.market = uint8_t(market);
    record.category = MarketCategory::Domestic;
    record.code = code;
    record.name = code;
    record.volumeUnit = 100;
    record.prevClose = prevClose;
    record.priceDigits = uint8_t(GetPriceDecimals(&record));
    return record;
}

std::vector<stock_code_record> SmallMarket(int market)
{
    if (market == MARKET_SZ)
        return {MakeRecord(MARKET_SZ, "399001", 9000), MakeRecord(MARKET_SZ, "000001", 10),
                MakeRecord(MARKET_SZ, "159901", 2.5)};
    return {MakeRecord(MARKET_SH, "999999", 3000), MakeRecord(MARKET_SH, "600000", 8),
            MakeRecord(MARKET_SH, "500001", 1.1)};
}

// A small market, with an index, a share and a fund on each side, and the directories in a fresh folder.
void SetUpTerminal()
{
    g_homeDir = FreshDirectory();
    g_userDir = g_homeDir + "T0002/";
    g_dataDir = g_homeDir + "zezevi/";
    g_stockTable = std::make_unique<CStockTable>();
    for (const int market : {MARKET_SZ, MARKET_SH})
        g_stockTable->SetRecords(market, SmallMarket(market));
    g_stockInfo = CStockInfoTable();
}

// The code tables of the small market, for a quote cache to follow.
void SaveSmallMarket()
{
    for (const int market : {MARKET_SZ, MARKET_SH})
        SaveCodeTable(market, {}, SmallMarket(market));
}

void LoadTablesFromCache()
{
    g_stockTable->LoadFromCache(true);
}

const stock_code_record* ChooseStock(uint8_t choice)
{
    return g_stockTable->GetRecord(StockIndex(choice % 6));
}

void CutQuoteAnswers(QByteArrayView input)
{
    CAnswerFramer framer;
    InPieces(input, [&](QByteArrayView piece) {
        framer.Append(piece);
        while (framer.Next()) {
        }
    });
}

using AnswerReader = void (*)(CQuoteProtocol& hq, const stock_code_record* stock);

// Every reader of an answer, on the quote channel or on that of the additional markets.
constexpr AnswerReader kAnswerReaders[] = {
    [](CQuoteProtocol& hq, auto) { hq.ReadUserLoginAnswer(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadUserCheck(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadLoginAnswer(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadVersionCheck(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadStatusNotice(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadNewsCategories(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadWarningDefinitions(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadUrgentNotice(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadKeepAlive(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadSecurityCount(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadSecurityListPart(); },
    [](CQuoteProtocol& hq, auto) {
        std::vector<stock_code_record> shenzhen(3), shanghai(2);
        hq.ReadBaseInfo(shenzhen, shanghai);
    },
    [](CQuoteProtocol& hq, auto) { hq.ReadCapitalChanges(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadAnswerStatus(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadAnswerText(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadAnswerData(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadCompanyInfoIndex(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadCompanyInfoTitles(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadCompanyInfoText(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadCodeList(50); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadQuote(stock); },
    [](CQuoteProtocol& hq, auto) { hq.ReadQuotePush(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadGridQuotes(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadDayQuotes(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadRankings(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadOnlinePopularity(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadOrderSizeRanking(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadSingleCancelRanking(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadTotalCancelRanking(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadIndustryTurnoverRanking(); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadMinuteData(stock); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadMinuteData(stock, true); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadHistoryMinuteData(stock, 20240612); },
    [](CQuoteProtocol& hq, auto) {
        std::vector<minute_point> points(240);
        hq.ReadBidAskForceSeries(points);
    },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadVolumeRatioSeries(stock, 240); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadMarketStatistics(const_cast<stock_code_record*>(stock)); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadPriceTable(stock, 100); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadHistoryPriceTable(stock, 100); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadTicks(stock, 100, true); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadHistoryTicks(stock, 100); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadBookHistory(stock, 100, true); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadHistoryBook(stock, 100); },
    [](CQuoteProtocol& hq, auto) { hq.ReadBigOrders(100); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadTickByTickCount(stock); },
    [](CQuoteProtocol& hq, auto) { hq.ReadTickByTick(100); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadBars(stock, KLINE_PERIOD::Day, 0); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadBars(stock, KLINE_PERIOD::Min5, kUncachedBars); },
    [](CQuoteProtocol& hq, auto stock) { hq.SaveDownloadAnswer(stock); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtLoginAnswer(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtHeartbeat(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtMarkets(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtCodeList(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtTradingTimes(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtQuote(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtQuotePush(); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtTicks(100); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtMinuteData(240); },
    [](CQuoteProtocol& hq, auto stock) { hq.ReadExtBars(stock, KLINE_PERIOD::Day, 0); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtPriceTable(100); },
    [](CQuoteProtocol& hq, auto) { hq.ReadExtTextLines(100); },
    // Where deep quotes are granted, a quote comes in their enhanced and scrambled form.
    [](CQuoteProtocol& hq, auto stock) {
        g_deepQuoteGranted = true;
        hq.ReadQuote(stock);
        hq.ReadQuotePush();
        g_deepQuoteGranted = false;
    },
};

// The first byte chooses the reader, the second the security; the rest is the answer's body, on both channels.
void ReadQuoteAnswer(QByteArrayView input)
{
    ByteReader reader(input);
    const AnswerReader read = kAnswerReaders[reader.U8() % std::size(kAnswerReaders)];
    const uint8_t stock = reader.U8();
    const QByteArray body = reader.Rest().toByteArray();
    if (body.isEmpty())
        return;
    SetUpTerminal();
    CQuoteConnection quotes(QuoteChannel::Quote);
    CQuoteConnection dsQuotes(QuoteChannel::Ds);
    CQuoteProtocol hq(quotes, dsQuotes);
    g_quoteConn = &quotes;
    g_dsConn = &dsQuotes;
    g_quoteProtocol = &hq;
    quotes.Deliver({{}, body});
    dsQuotes.Deliver({{}, body});
    read(hq, ChooseStock(stock));
    g_quoteProtocol = nullptr;
    g_quoteConn = g_dsConn = nullptr;
}

void UnpackArchive(QByteArrayView input)
{
    const QString folder = FreshDirectory();
    PlaceInput(folder + "package.zip", input);
    UnzipToFolder(folder + "package.zip", folder + "unpacked/");
}

void ReadSectorFile(QByteArrayView input)
{
    SetUpTerminal();
    ParseBlockFile(input);
}

// The package of concept sectors, in the form of a small registry.
void ReadSectorPackage(QByteArrayView input)
{
    SetUpTerminal();
    PlaceInput(HqCachePath("block.dat"), input);
    LoadConceptSectors();
}

void ReadLayout(QByteArrayView input)
{
    LayoutTree tree = LayoutTree::Read(Profile::FromBytes(input));
    tree.Arrange(QRect(0, 0, 1600, 900));
    const std::vector<int> cells = tree.Slots();
    tree.Split(cells.front(), Qt::Vertical);
    tree.Remove(cells.back());
    Profile written;
    tree.Write(written);
}

void EvaluateExpression(QByteArrayView input)
{
    CExprParser(QString::fromUtf8(input)).Parse();
}

struct stored_file {
    QString (*path)();
    void (*read)();
    void (*prepare)() = nullptr; // writes what the file must go with
};

// The binary files of the user and cache directories, each through the reader that the terminal uses.
const stored_file kStoredFiles[] = {
    {[] { return UserPath("line.dat"); }, LoadDrawnLines},
    {[] { return UserPath("col.dat"); }, LoadColumnFiles},
    {[] { return UserPath("colwidth.dat"); }, LoadColumnFiles},
    {[] { return UserPath("ColwarnTj.dat"); }, LoadColumnFiles},
    {[] { return UserPath("col_warn_self.dat"); }, LoadColumnFiles},
    {[] { return UserPath("user_fx.dat"); }, LoadColumnFiles},
    {[] { return UserPath("scheme.dat"); }, LoadColorSchemes},
    {[] { return HqCachePath("gqgg.dat"); }, [] { LoadShareReformData(); }},
    {[] { return HqCachePath("gbbq"); },
     [] {
         g_stockInfo.LoadCapitalChanges();
         g_stockInfo.GetRecentCapitalChanges();
         g_stockInfo.GetCapitalAtDate(ChooseStock(1), 20240612);
     }},
    {[] { return HqCachePath("relation.dat"); }, [] { g_stockInfo.GetRelations(ChooseStock(1)); }},
    {[] { return HqCachePath("profile.dat"); }, [] { g_stockInfo.GetFormerNameInitials(); }},
    {[] { return HqCachePath("dsmarket.dat"); }, [] { LoadDsMarkets(); }},
    {[] { return HqCachePath("dscode.dat"); }, [] { LoadDsCodeList(100); }},
    {[] { return HqCachePath("dstime.dat"); }, [] { LoadDsTimes(100); }},
    {[] { return HqCachePath("bigvol.dat"); }, [] { LoadBigOrderList(); }},
    {[] { return HqCachePath("sh.TFZ"); }, [] { ReadMinuteCache(ChooseStock(4)); }},
    {[] { return HqCachePath("sh.TIK"); }, [] { ReadTickCache(ChooseStock(4)); }},
    {[] { return HqCachePath("sh.TBS"); }, [] { ReadTickStatCache(ChooseStock(4)); }},
    {[] { return UserPath("zst_cache/sh600000.zst"); }, [] { ReadMinuteCache(ChooseStock(4), 20240612); }},
    {[] { return UserPath("zst_cache/histicache.htc"); }, [] { ReadHistoryTickCache(ChooseStock(4), 20240612); }},
    {[] { return BarFilePath(ChooseStock(4)->Id(), BarFile::Day); }, [] { ReadDayFile(ChooseStock(4)); }},
    {[] { return BarFilePath(ChooseStock(4)->Id(), BarFile::Min5); }, [] { ReadMin5File(ChooseStock(4)->Id()); }},
    {[] { return BarFilePath(ChooseStock(4)->Id(), BarFile::Exday); }, [] { ReadExdayFile(ChooseStock(4)->Id()); }},
    {[] { return HqCachePath("stockgrade.dat"); },
     [] {
         g_showRatings = true;
         g_stockInfo.GetRatings(ChooseStock(4));
     }},
    {[] { return HqCachePath("base.dbf"); }, LoadBaseInfo},
    {[] { return UserPath("srvwarn.dat"); }, ReadServerWarnFlags},
    {[] { return UserPath("hqtab.dat"); }, [] { LoadGridTabs(false); }},
    {[] { return UserPath("recentsearch.dat"); }, [] { LoadRecentSearches(); }},
    {[] { return UserPath("jyverify.dat"); }, [] { IsTradeVerificationValid(); }},
    {[] { return UserPath("tmp/needautoup.dat"); }, [] { ReadUpgradeFlag(); }},
    {[] { return UserPath("mark.dat"); }, [] { g_stockTable->LoadMarks(); }},
    // These replace the small market by the one that the file holds.
    {[] { return HqCachePath("szex.tnf"); }, LoadTablesFromCache},
    {[] { return HqCachePath("sz.TCU"); }, LoadTablesFromCache, SaveSmallMarket},
    {[] { return HqCachePath("sh.TH2"); }, LoadTablesFromCache, SaveSmallMarket},
};

// The first byte chooses the file; the rest is its content.
void ReadStoredFile(QByteArrayView input)
{
    ByteReader reader(input);
    const stored_file& file = kStoredFiles[reader.U8() % std::size(kStoredFiles)];
    SetUpTerminal();
    if (file.prepare)
        file.prepare();
    PlaceInput(file.path(), reader.Rest());
    file.read();
}

// As the information areas read what they are answered.
void ShowInfoAnswer(const info_query& query, const info_answer& answer)
{
    switch (query.kind) {
    case info_query::Kind::Columns: ParseInfoColumns(answer.body); break;
    case info_query::Kind::Titles:
    case info_query::Kind::Search:
        for (const ext_info_title& title : ParseInfoTitles(answer.body))
            title.title.Text();
        break;
    case info_query::Kind::Text: FromGbk(answer.body).replace("\r\n", "\n"); break;
    }
}

const info_query kInfoQueries[] = {
    {.kind = info_query::Kind::Columns, .area = 1},
    {.kind = info_query::Kind::Titles, .function = 2},
    {.kind = info_query::Kind::Search, .search = "基金"},
    {.kind = info_query::Kind::Text, .date = 20240611, .time = 93000},
};

// The first byte chooses: the information host's answer, the kept copy of each answer, or the file of dated news or
// of diary titles in the installation's information folder.
void ReadInfoAnswer(QByteArrayView input)
{
    ByteReader reader(input);
    const uint8_t choice = reader.U8();
    const QByteArrayView body = reader.Rest();
    const QString folder = FreshDirectory();
    switch (choice % 4) {
    case 0:
        for (const info_query& query : kInfoQueries)
            ShowInfoAnswer(query, {info_answer::Source::Host, body.toByteArray(), {}});
        break;
    case 1: {
        static const auto shown = QObject::connect(INFO_Content(), &InfoContent::Answered, ShowInfoAnswer);
        // Offline, each query is answered from the copy kept of it.
        INFO_DisConnect();
        INFO_SetHost({}, 0, folder + "kept");
        const QString search =
            QCryptographicHash::hash(kInfoQueries[2].search.toUtf8(), QCryptographicHash::Md5).toHex();
        for (const QString& name :
             QStringList{"columns1.txt", "titles2.txt", "search" + search + ".txt", "text20240611_93000.txt"})
            PlaceInput(folder + "kept/" + name, body);
        for (const info_query& query : kInfoQueries)
            INFO_Ask(query);
        QCoreApplication::sendPostedEvents();
        break;
    }
    default: {
        const bool diary = choice % 4 == 3;
        INFO_Init(folder);
        PlaceInput(folder + kInfoFolder + '/' + (diary ? kInfoDiaryFile : kInfoMineFile), body);
        INFO_Connect();
        if (diary) {
            for (const ext_ggbw_title& title : INFO_GetGGBWTitle(MARKET_SH, "600000"))
                INFO_GetText(title);
        } else {
            INFO_AskMineTitle(MARKET_SH, "600000", MINE_KLINE);
            QCoreApplication::sendPostedEvents();
            for (const ext_info_title& title : INFO_GetMineTitle())
                INFO_GetText(title);
        }
        INFO_DisConnect();
        break;
    }
    }
}

// The first byte chooses the conditional selection's .con file, the custom selection's .cus file or the combined
// selection's .czh file; the rest is the file. What is read is listed as the dialogs list it, and written again.
void ReadSelectionScheme(QByteArrayView input)
{
    ByteReader reader(input);
    const uint8_t kind = reader.U8();
    const QByteArrayView bytes = reader.Rest();
    switch (kind % 3) {
    case 0:
        if (const auto file = ParseConditionFile(bytes)) {
            for (const selection_condition& condition : file->records)
                ConditionLine(condition, true);
            ParseConditionFile(SchemeFileBytes(file->mode, file->records));
        }
        break;
    case 1:
        if (const auto file = ParseCustomFile(bytes)) {
            for (const custom_condition& condition : file->records) {
                condition.Value(*FindQuantity(condition.quantity));
                condition.text.Text();
            }
            ParseCustomFile(SchemeFileBytes(file->mode, file->records));
        }
        break;
    case 2: {
        CSelectScheme scheme;
        if (!scheme.ReadFile(bytes, 20240611))
            break;
        scheme.RegisterLoadedRankings();
        scheme.LatestConditionDate();
        for (const scheme_condition& condition : scheme.Conditions())
            RestampConditionText(condition.text, 20240612);
        CSelectScheme again;
        again.ReadFile(scheme.FileBytes(), 20240612);
        break;
    }
    }
}

// The description that a plug-in fills in, whatever it leaves in the record.
void ReadPluginDescription(QByteArrayView input)
{
    plugin_info info{};
    std::memcpy(&info, input.data(), std::min<size_t>(sizeof info, size_t(input.size())));
    for (PluginParam& param : ReadPluginInfo(info).params)
        param.Clamp(param.defaultValue);
}

constexpr FuzzTarget kTargets[] = {
    {"quote_framing", CutQuoteAnswers},
    {"quote_answers", ReadQuoteAnswer},
    {"zip", UnpackArchive},
    {"sector_file", ReadSectorFile},
    {"sector_package", ReadSectorPackage},
    {"layout", ReadLayout},
    {"expression", EvaluateExpression},
    {"stored_files", ReadStoredFile},
    {"info_answers", ReadInfoAnswer},
    {"selection_schemes", ReadSelectionScheme},
    {"plugin_info", ReadPluginDescription},
};

} // namespace

std::span<const FuzzTarget> SideTargets()
{
    return kTargets;
}
