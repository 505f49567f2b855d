// The one table of securities and their live quotes.
#pragma once

#include "terminal/core/securities/code_index.h"
#include "terminal/core/securities/ds_markets.h"
#include "terminal/core/securities/records.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>

enum class MarketChoice { Shenzhen = 0, Shanghai = 1, Both = 3 };

// What CStockTable::ListStocks picks. The bits combine; the last two values stand alone.
enum KindMask : unsigned {
    kMaskAShares = 0x01,
    kMaskBShares = 0x02,
    kMaskFunds = 0x04,
    kMaskTreasuryBonds = 0x08,
    kMaskCorporateBonds = 0x10,
    kMaskWarrants = 0x20,
    kMaskOthers = 0x40,
    kMaskSmeBoard = 0x80,
    kMaskThirdBoard = 0x100,
    kMaskAllButIndexes = 0,
    kMaskIndexes = 153,
};

enum class StockCount { Shenzhen = 0, ShenzhenWithoutIndexes = 3, Shanghai = 4, ShanghaiWithoutIndexes = 7, Both = 10 };

// A record's address holds for as long as the table does; an additional market's, until the next LoadDsCodes.
// Whatever is not in the table gives null, kNoStock or zeros.
class CStockTable {
public:
    CStockTable();
    // Writes the quotes back to the caches that they were loaded from.
    ~CStockTable();
    Q_DISABLE_COPY_MOVE(CStockTable)

    // Code tables, quotes, base information, concept sectors, capital changes and marks. False after a message to
    // the user. For g_stockTable only: the loaders look securities up there.
    bool LoadFromCache(bool offlineStart);
    void LoadMarks();
    // Replaces a market's securities, with no quote but the previous close.
    void SetRecords(int market, std::vector<stock_code_record> records);

    stock_code_record* GetRecord(StockIndex index);
    StockIndex GetIndex(const stock_code_record* record) const;
    QString GetName(StockIndex index);
    // Of Shenzhen or Shanghai, in table order.
    std::span<stock_code_record> Records(int market);
    // The stock indexes of Shenzhen and Shanghai are 0 .. GetStockCount() - 1.
    int GetStockCount(StockCount which = StockCount::Both) const;
    StockList ListStocks(MarketChoice markets, unsigned kindMask) const;

    // In Shenzhen and Shanghai these two compare six characters, in any case. An unknown market searches all.
    stock_code_record* FindRecord(const QString& code, int market);
    stock_code_record* FindRecordAnyMarket(const QString& code);
    // These two compare exactly. A code that is not in the additional market named is looked for in all.
    StockIndex FindIndex(const QString& code, int market) const;
    StockIndex FindIndexAnyMarket(const QString& code) const;

    quote_snapshot GetQuote(const stock_code_record* record) const;
    // GetRecord(index)'s quote where it lies, for reading it on the spot without its record: it changes with the
    // next quote, and goes with the securities of its market. One of zeros for what is not in the table.
    const quote_snapshot& QuoteOf(StockIndex index) const;
    quote_snapshot GetQuoteByCode(const QString& code, int market);
    quote_extra GetQuoteExtra(const stock_code_record* record) const;
    float GetPrevClose(const stock_code_record* record) const { return GetQuote(record).prevClose; }
    // `position` is the record's own. Without an extra the stored one stays.
    void SetQuote(int market, int position, const quote_snapshot& quote, const quote_extra* extra = nullptr);

    // The additional markets. After a failure the caller deletes the caches (DeleteDsCaches).
    bool LoadDsCodes();
    // Replaces their securities, leaving out those whose market is not in g_dsMarkets.
    void SetDsCodes(std::span<const ds_code_record> codes, std::vector<ds_trading_times> times);
    // Takes i as well as DS_INDEX_BASE + i.
    stock_code_record* GetDsRecord(int index);
    stock_code_record* FindDsRecord(int market, const QString& code);
    // Empty while the additional markets are off.
    std::span<stock_code_record> DsRecords();
    bool IsDsRecord(const stock_code_record* record) const;
    bool IsDsCode(int market, const QString& code) { return IsDsRecord(FindDsRecord(market, code)); }
    bool IsDsIndex(StockIndex index) { return IsDsRecord(GetRecord(index)); }
    // Whether lists need a wider name column than eight bytes.
    bool HasLongDsNames() const { return m_ds.hasLongNames; }
    // `entry` is a position in g_dsMarkets.
    StockList ListDsMarketStocks(int entry, int maximum = kMaxStocksPerMarket) const;
    // By a record's dsTimesIndex.
    const ds_trading_times* GetDsMarketTimes(int timesIndex) const;
    quote_snapshot GetDsQuote(const stock_code_record* record) const;
    ds_quote_extra GetDsQuoteExtra(const stock_code_record* record) const;
    bool SetDsQuote(const stock_code_record* record, const quote_snapshot& quote,
                    const ds_quote_extra* extra = nullptr);

private:
    struct MainMarket {
        std::vector<stock_code_record> records;
        std::vector<quote_snapshot> quotes;
        std::vector<quote_extra> extras;
        CodeIndex codes;
        int indexCount = 0;
    };
    struct DsMarkets {
        std::vector<stock_code_record> records;
        std::vector<quote_snapshot> quotes;
        std::vector<ds_quote_extra> extras;
        std::vector<ds_trading_times> times;
        std::map<int, CodeIndex> codesOfMarket;
        CodeIndex allCodes;
        bool hasLongNames = false;
        std::optional<ds_list_header> loadedList;
    };

    bool LoadMarket(int market, bool offlineStart);
    void SaveQuotes(int market) const;
    void LoadDsQuotes();
    void SaveDsQuotes() const;
    int Count(int market) const { return int(m_markets[market].records.size()); }
    StockIndex FirstIndex(int market) const { return market == MARKET_SZ ? 0 : Count(MARKET_SZ); }
    bool Holds(int market, int position) const;
    // A position in m_ds.records, or -1.
    int DsSlot(const stock_code_record* record) const;
    int FindDsSlot(int market, const QString& code) const;

    std::array<MainMarket, 2> m_markets;
    DsMarkets m_ds;
    bool m_loadedFromCache = false;
};

// Never null; empty until it is loaded. Replace it with a new one before loading again.
extern std::unique_ptr<CStockTable> g_stockTable;

float GetLastPrice(const stock_code_record* record);
void ClearLastPrice(const stock_code_record* record);

// hq_cache/szex.tnf and its like.
QString CodeTablePath(int market);
QString QuoteCachePath(int market);
QString QuoteExtraCachePath(int market);
std::optional<code_table_header> ReadCodeTableHeader(int market);
// Also deletes the market's quote caches, whose order follows the table.
bool SaveCodeTable(int market, const code_table_header& header, std::span<const stock_code_record> records);
