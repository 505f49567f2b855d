#include "support/terminal/securities.h"

#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/pinyin.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/core/time/sessions.h"

stock_code_record MakeStockRecord(int market, const QString& code, const QString& name, float prevClose)
{
    stock_code_record record{};
    record.market = uint8_t(market);
    record.category = MarketCategory::Domestic;
    record.code = code;
    record.name = name;
    record.initials = GetNameInitials(name);
    record.volumeUnit = 100;
    record.prevClose = prevClose;
    record.priceDigits = uint8_t(GetPriceDecimals(&record));
    return record;
}

void SetUpTerminalDirectories()
{
    g_homeDir = TestDirectory();
    g_userDir = g_homeDir + "T0002/";
    g_dataDir = g_homeDir + "zezevi/";
    EnsureDirectory(HqCachePath({}));
    EnsureDirectory(g_dataDir);
}

void FillStockTable()
{
    const auto sz = std::bind_front(MakeStockRecord, MARKET_SZ);
    const auto sh = std::bind_front(MakeStockRecord, MARKET_SH);
    g_stockTable = std::make_unique<CStockTable>();
    g_stockTable->SetRecords(
        MARKET_SZ, {sz("399001", "深证成指", 9000), sz("000001", "平安银行", 10), sz("000002", "万 科Ａ", 7.5),
                    sz("002001", "新 和 成", 20), sz("038002", "万科HRP1", 0.5), sz("131801", "Ｒ-007", 2),
                    sz("159901", "深100ETF", 2.5), sz("184688", "基金开元", 1.234), sz("200002", "万 科Ｂ", 6)});
    g_stockTable->SetRecords(
        MARKET_SH, {sh("999999", "上证指数", 3000), sh("010107", "21国债⑺", 100), sh("500001", "基金金泰", 1.1),
                    sh("580001", "武钢JTB1", 1), sh("600000", "浦发银行", 8), sh("600005", "武钢股份", 4),
                    sh("600603", "*ST兴业", 5), sh("600839", "四川长虹", 4.5), sh("900901", "云赛Ｂ股", 0.5)});
    g_today = g_tradingDate = g_localDataDate = kTestDate;
    g_localDataStale = false;
}

void FillDsMarkets()
{
    const struct {
        MarketCategory category;
        const char* marketName;
        const char* code;
        const char* name;
        ds_trading_times times;
    } rows[] = {
        {MarketCategory::Futures, "上海期货", "CU0809", "沪铜0809", {30, {}, 540, 810, 690, 900}},
        {MarketCategory::HongKong, "香港主板", "00700", "腾讯控股", {31, {}, 600, 870, 750, 960}},
        {MarketCategory::Futures, "外盘期货", "CL0", "纽约原油连续", {47, {}, 1260, 1590, 1590, 1590, {}, 1800}},
    };
    std::vector<ds_code_record> codes;
    std::vector<ds_trading_times> times;
    g_dsMarkets.clear();
    for (const auto& row : rows) {
        g_dsMarkets.emplace_back(ds_market_entry{.category = row.category, .market = row.times.market}).name =
            row.marketName;
        ds_code_record code{.market = row.times.market, .priceDecimals = 2, .volumeUnit = 1, .amountFactor = 1};
        code.code = row.code;
        code.name = row.name;
        code.timesIndex = uint16_t(times.size());
        codes.push_back(code);
        times.push_back(row.times);
    }
    g_useDsMarkets = true;
    g_stockTable->SetDsCodes(codes, times);
}

void ResetMarketState()
{
    g_stockTable = std::make_unique<CStockTable>();
    g_isOnline = g_offlineMode = g_localDataStale = g_todayDayDataComplete = g_useDsMarkets = false;
    g_today = g_tradingDate = g_serverClockOffset = g_dsClockOffset = 0;
    g_localDataDate = -1;
    g_serverFeatures = 0;
    g_marketSessions = {kDefaultSessions, kDefaultSessions};
    g_conceptSectors.clear();
    g_dsMarkets.clear();
    g_dsListedMarkets.clear();
    g_dsMarketGroups.clear();
}

stock_code_record* RecordOf(StockIndex stock)
{
    return g_stockTable->GetRecord(stock);
}

void SetTestQuote(StockIndex stock, const quote_snapshot& quote)
{
    g_stockTable->SetQuote(RecordOf(stock)->market, RecordOf(stock)->position, quote);
}
