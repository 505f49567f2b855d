// The pattern scan of the smart selection: for every A and B share of both markets the catalogue pattern at its
// newest day bar, and a word of fundamental and technical flags. A run keeps its results in tmp/clecache.tmp, which
// the next run on the same data reuses while it is young.
#pragma once

#include "terminal/tools/pattern_catalogue.h"

#include <QDateTime>

#include <vector>

class QWidget;

// Bits of the stock flags; a position that the scan passed over has kNoFlags.
enum StockFlag : int32_t {
    kNewlyListed = 0x1,
    kCapBits = 0x6,       // 4 small, 2 medium, 0 large
    kEarningsBits = 0x18, // 0 good, 8 fair, 0x10 poor, 0x18 loss
    kRichNetAssets = 0x20,
    kRichReserve = 0x40,
    kRichProfit = 0x80,
    kFirstBuySignal = 0x100, // then one bit for each of kBuySignalFormulas
};
constexpr int32_t kNoFlags = -1;
constexpr const char* kBuySignalFormulas[] = {"BIAS买入", "SAR买入", "KDJ买入", "RSI买入", "MACD买入", "MTM买入"};

// "基本指标" and "技术指标", in the record of the pattern tables, each with its closing entry.
const std::vector<pattern_entry>& FundamentalConditions();
const std::vector<pattern_entry>& TechnicalConditions();
bool MatchCondition(int code, int32_t flags);

// The flags of a security from its base information and its day bars.
int32_t ComputeStockFlags(CalcInterface& calculator, StockIndex stock, DayBars bars);

struct [[gnu::packed]] scan_cache_record {
    char code[6];
    int32_t flags;
    int16_t signal;
};
static_assert(sizeof(scan_cache_record) == 12);

// The records of a cache that may still serve: of version 1, of the data date, and written within the hour (or a
// whole number of days and less than an hour ago). Nothing otherwise.
std::optional<std::vector<scan_cache_record>> ReadScanCache(QByteArrayView bytes, int dataDate, qint64 now);
QByteArray ScanCacheHeader(qint64 written, int dataDate);
QString ScanCachePath();

class CPatternEngine {
public:
    struct Position {
        StockIndex stock = kNoStock;
        QByteArray code;
        int32_t flags = kNoFlags;
        int16_t signal = 0;
    };

    explicit CPatternEngine(CalcInterface& calculator) : m_calculator(calculator) {}

    // From the cache, or by computing with a progress window that can stop it. False when the user declined to go
    // on without complete data, or stopped before the first security.
    bool ScanMarket(QWidget* owner);

    StockList ListStocksWithSignal(int id) const;
    StockList ListStocksMatching(int code) const;
    const std::vector<Position>& Positions() const { return m_positions; }

private:
    void Compute(Position& position, const stock_code_record& record);

    CalcInterface& m_calculator;
    std::vector<Position> m_positions;
};

// The one engine while the smart selection is open.
inline CPatternEngine* g_patternEngine = nullptr;
