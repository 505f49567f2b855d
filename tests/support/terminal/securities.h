// A small hand-made market in g_stockTable, with the terminal's directories inside the test's own.
#pragma once

#include "support/environment.h"
#include "terminal/core/securities/stock_table.h"

// The securities of FillStockTable by stock index. The comments give code, name and previous close.
enum TestStock : StockIndex {
    kSzIndex,   // 399001 深证成指 9000
    kSzBank,    // 000001 平安银行 10
    kSzVanke,   // 000002 万 科Ａ 7.5
    kSzSme,     // 002001 新 和 成 20
    kSzWarrant, // 038002 万科HRP1 0.5
    kSzRepo,    // 131801 Ｒ-007 2
    kSzEtf,     // 159901 深100ETF 2.5
    kSzFund,    // 184688 基金开元 1.234
    kSzBShare,  // 200002 万 科Ｂ 6
    kShIndex,   // 999999 上证指数 3000
    kShBond,    // 010107 21国债⑺ 100
    kShFund,    // 500001 基金金泰 1.1
    kShWarrant, // 580001 武钢JTB1 1
    kShBank,    // 600000 浦发银行 8
    kShSteel,   // 600005 武钢股份 4
    kShRisky,   // 600603 *ST兴业 5
    kShTv,      // 600839 四川长虹 4.5
    kShBShare,  // 900901 云赛Ｂ股 0.5
    kTestStockCount,

    // Those of FillDsMarkets.
    kDsCopper = DS_INDEX_BASE, // 30 CU0809 沪铜0809: futures, 9:00-11:30 and 13:30-15:00
    kDsTencent,                // 31 00700 腾讯控股: Hong Kong, 10:00-12:30 and 14:30-16:00
    kDsCrude,                  // 47 CL0 纽约原油连续: futures, 21:00-2:30
};

// As the code list gives it, with 100 shares a lot.
stock_code_record MakeStockRecord(int market, const QString& code, const QString& name, float prevClose = 10);

// The home directory is TestDirectory(), with T0002/ and zezevi/ in it.
void SetUpTerminalDirectories();
// The table is of kTestDate, which is also the trading date. Writes no file.
void FillStockTable();
// Switches the additional markets on and adds theirs.
void FillDsMarkets();
// An empty table, and the state of the markets as at the program's start.
void ResetMarketState();

stock_code_record* RecordOf(StockIndex stock);
void SetTestQuote(StockIndex stock, const quote_snapshot& quote);

class SecuritiesTest : public testing::Test {
protected:
    SecuritiesTest()
    {
        ResetMarketState();
        SetUpTerminalDirectories();
        FillStockTable();
    }
    ~SecuritiesTest() override { ResetMarketState(); }
};
