// The code tables and quote caches of Shenzhen and Shanghai.
#include "terminal/core/caches/info_categories.h"
#include "terminal/core/capital/stock_info.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/cache_files.h"
#include "terminal/core/securities/stock_table.h"

#include <QCoreApplication>

namespace {

std::unique_ptr<CStockTable> MakeFirstTable()
{
    // A loaded table saves its quotes as it goes, which is too late once the statics are being destroyed.
    qAddPostRoutine([] { g_stockTable = std::make_unique<CStockTable>(); });
    return std::make_unique<CStockTable>();
}

bool Refuse(const QString& reason, PromptIcon icon = PromptIcon::Warning)
{
    ShowMessageBox(reason, icon);
    return false;
}

template <PlainRecord T>
bool ReadOrCreateCache(const QString& path, std::vector<T>& cached)
{
    return ReadQuoteCache(path, cached) || SaveRecords(path, cached);
}

// A cache that is gone was deleted along with a new code table, whose order differs from ours.
template <PlainRecord T>
void RewriteCache(const QString& path, const std::vector<T>& cached)
{
    if (FileExists(path))
        SaveRecords(path, cached);
}

} // namespace

std::unique_ptr<CStockTable> g_stockTable = MakeFirstTable();

QString CodeTablePath(int market)
{
    return HqCachePath(GetMarketPrefix(market) + "ex.tnf");
}

QString QuoteCachePath(int market)
{
    return HqCachePath(GetMarketPrefix(market) + ".TCU");
}

QString QuoteExtraCachePath(int market)
{
    return HqCachePath(GetMarketPrefix(market) + ".TH2");
}

std::optional<code_table_header> ReadCodeTableHeader(int market)
{
    return ReadCacheHeader<code_table_header>(CodeTablePath(market));
}

bool SaveCodeTable(int market, const code_table_header& header, std::span<const stock_code_record> records)
{
    // The quotes go first: a crash in between must not leave them beside a table of another order.
    RemoveFile(QuoteCachePath(market));
    RemoveFile(QuoteExtraCachePath(market));
    return SaveFile(CodeTablePath(market), ByteWriter().Write(header).Bytes(BytesOfRecords(records)).Data());
}

bool CStockTable::LoadFromCache(bool offlineStart)
{
    Q_ASSERT(this == g_stockTable.get());
    m_loadedFromCache = LoadMarket(MARKET_SZ, offlineStart) && LoadMarket(MARKET_SH, offlineStart);
    if (!m_loadedFromCache)
        return false;

    g_localDataStale = g_tradingDate != g_localDataDate;
    g_todayDayDataComplete = false;
    LoadBaseInfo();
    LoadConceptSectors();
    // Its lists, the capital changes among them, are read when first asked for.
    g_stockInfo = {};
    if (offlineStart)
        LoadServerCategories();
    LoadMarks();
    return true;
}

bool CStockTable::LoadMarket(int market, bool offlineStart)
{
    const QString path = CodeTablePath(market);
    if (!FileExists(path))
        return Refuse(offlineStart ? "初始化文件不存在,不能脱机运行,必须先连接一次后才能脱机运行!"
                                   : "初始化数据没有取得!");

    const auto header = ReadCodeTableHeader(market);
    auto records = ReadCachedRecords<stock_code_record>(path, sizeof(code_table_header), kMaxStocksPerMarket + 1);
    if (!header || !records || records->empty() || records->size() > kMaxStocksPerMarket)
        return Refuse("存盘数据出错,请用数据维护工具清除出错数据!");
    if (market == MARKET_SZ && records->front().code.View().size() != kStockCodeLength)
        return Refuse("数据结构不是深交所V4.0新数据!", PromptIcon::Error);

    g_localDataDate = header->date;
    SetRecords(market, std::move(*records));

    MainMarket& table = m_markets[market];
    if (!ReadOrCreateCache(QuoteCachePath(market), table.quotes) ||
        !ReadOrCreateCache(QuoteExtraCachePath(market), table.extras))
        return Refuse("文件创建错误!");
    for (const stock_code_record& record : table.records)
        table.quotes[record.position].prevClose = record.prevClose;
    return true;
}

CStockTable::~CStockTable()
{
    if (m_loadedFromCache) {
        SaveQuotes(MARKET_SZ);
        SaveQuotes(MARKET_SH);
    }
    if (g_useDsMarkets)
        SaveDsQuotes();
}

void CStockTable::SaveQuotes(int market) const
{
    RewriteCache(QuoteCachePath(market), m_markets[market].quotes);
    RewriteCache(QuoteExtraCachePath(market), m_markets[market].extras);
}
