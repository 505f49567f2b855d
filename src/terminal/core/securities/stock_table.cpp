// Look-ups and quotes of Shenzhen and Shanghai. The files are in stock_table_files.cpp, the additional markets in
// stock_table_ds.cpp.
#include "terminal/core/securities/stock_table.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/security_kind.h"

#include <algorithm>

namespace {

unsigned MaskOf(SecurityKind kind)
{
    using enum SecurityKind;
    switch (kind) {
    case SzAShare:
    case ShAShare: return kMaskAShares;
    case SzBShare:
    case ShBShare: return kMaskBShares;
    case SzFund:
    case ShFund: return kMaskFunds;
    case SzOpenFund: return HasServerFeature(ServerFeature::FundCategory) ? kMaskFunds : kMaskOthers;
    case SzTreasuryBond:
    case ShTreasuryBond: return kMaskTreasuryBonds;
    case SzCorporateBond:
    case ShCorporateBond: return kMaskCorporateBonds;
    case SzWarrant:
    case ShWarrant: return kMaskWarrants;
    case SzSmeBoard: return kMaskSmeBoard;
    case SzThirdBoard: return kMaskThirdBoard;
    default: return kMaskOthers;
    }
}

bool FitsMask(const stock_code_record& record, unsigned mask)
{
    if (IsIndexRecord(&record))
        return mask == kMaskIndexes;
    return mask == kMaskAllButIndexes || (mask != kMaskIndexes && (MaskOf(GetSecurityKind(&record)) & mask));
}

// Whatever the file held, the texts end where they must and the fields of this run start afresh.
void PrepareRecord(stock_code_record& record, int market, int position)
{
    record.code.bytes[kStockCodeLength] = 0;
    record.name.bytes[kStockNameWidth] = 0;
    record.market = uint8_t(market);
    record.position = int16_t(position);
    record.amountFactor = 1;
    record.base.reportMonths = 12;
    std::ranges::fill(record.unused212, 0);
    record.activity = 0;
}

} // namespace

CStockTable::CStockTable() = default;

void CStockTable::SetRecords(int market, std::vector<stock_code_record> records)
{
    Q_ASSERT(IsMainMarket(market) && records.size() <= kMaxStocksPerMarket);
    MainMarket& table = m_markets[market] = {std::move(records)};
    table.quotes.resize(table.records.size());
    table.extras.resize(table.records.size());
    for (int position = 0; position < Count(market); ++position) {
        stock_code_record& record = table.records[position];
        PrepareRecord(record, market, position);
        table.quotes[position].prevClose = record.prevClose;
        table.codes.Add(record.Code(), position);
        table.indexCount += IsIndexRecord(&record);
    }
}

bool CStockTable::Holds(int market, int position) const
{
    return IsMainMarket(market) && position >= 0 && position < Count(market);
}

stock_code_record* CStockTable::GetRecord(StockIndex index)
{
    if (index < 0)
        return nullptr;
    if (index < Count(MARKET_SZ))
        return &m_markets[MARKET_SZ].records[index];
    if (index < GetStockCount())
        return &m_markets[MARKET_SH].records[index - Count(MARKET_SZ)];
    return g_useDsMarkets && index >= DS_INDEX_BASE ? GetDsRecord(index) : nullptr;
}

StockIndex CStockTable::GetIndex(const stock_code_record* record) const
{
    if (!record)
        return kNoStock;
    if (Holds(record->market, record->position))
        return FirstIndex(record->market) + record->position;
    return IsDsRecord(record) ? record->position : kNoStock;
}

QString CStockTable::GetName(StockIndex index)
{
    const stock_code_record* record = GetRecord(index);
    return record ? record->Name() : QString();
}

std::span<stock_code_record> CStockTable::Records(int market)
{
    return IsMainMarket(market) ? m_markets[market].records : std::span<stock_code_record>();
}

int CStockTable::GetStockCount(StockCount which) const
{
    switch (which) {
    case StockCount::Shenzhen: return Count(MARKET_SZ);
    case StockCount::ShenzhenWithoutIndexes: return Count(MARKET_SZ) - m_markets[MARKET_SZ].indexCount;
    case StockCount::Shanghai: return Count(MARKET_SH);
    case StockCount::ShanghaiWithoutIndexes: return Count(MARKET_SH) - m_markets[MARKET_SH].indexCount;
    case StockCount::Both: return Count(MARKET_SZ) + Count(MARKET_SH);
    }
    return 0;
}

StockList CStockTable::ListStocks(MarketChoice markets, unsigned kindMask) const
{
    StockList stocks;
    for (const int market : {MARKET_SZ, MARKET_SH}) {
        if (markets != MarketChoice::Both && markets != MarketChoice(market))
            continue;
        for (const stock_code_record& record : m_markets[market].records)
            if (FitsMask(record, kindMask))
                stocks.push_back(FirstIndex(market) + record.position);
    }
    return stocks;
}

stock_code_record* CStockTable::FindRecord(const QString& code, int market)
{
    if (IsMainMarket(market)) {
        const int position = m_markets[market].codes.FindInAnyCase(code.left(kStockCodeLength));
        return position < 0 ? nullptr : &m_markets[market].records[position];
    }
    return g_useDsMarkets && IsDsMarket(market) ? FindDsRecord(market, code) : FindRecordAnyMarket(code);
}

stock_code_record* CStockTable::FindRecordAnyMarket(const QString& code)
{
    for (const int market : {MARKET_SZ, MARKET_SH})
        if (stock_code_record* record = FindRecord(code, market))
            return record;
    const int slot = g_useDsMarkets ? m_ds.allCodes.FindInAnyCase(code) : -1;
    return slot < 0 ? nullptr : &m_ds.records[slot];
}

StockIndex CStockTable::FindIndex(const QString& code, int market) const
{
    if (IsMainMarket(market)) {
        const int position = m_markets[market].codes.Find(code.left(kStockCodeLength));
        return position < 0 ? kNoStock : FirstIndex(market) + position;
    }
    const int slot = g_useDsMarkets ? FindDsSlot(market, code) : -1;
    return slot < 0 ? FindIndexAnyMarket(code) : DS_INDEX_BASE + slot;
}

StockIndex CStockTable::FindIndexAnyMarket(const QString& code) const
{
    const QString key = code.left(kDsStockCodeLength);
    for (const int market : {MARKET_SZ, MARKET_SH})
        if (const int position = m_markets[market].codes.Find(key); position >= 0)
            return FirstIndex(market) + position;
    if (g_useDsMarkets)
        for (const auto& [market, codes] : m_ds.codesOfMarket)
            if (const int slot = codes.Find(key); slot >= 0)
                return DS_INDEX_BASE + slot;
    return kNoStock;
}

int CStockTable::FindDsSlot(int market, const QString& code) const
{
    const auto codes = m_ds.codesOfMarket.find(market);
    return codes == m_ds.codesOfMarket.end() ? -1 : codes->second.Find(code.left(kDsStockCodeLength));
}

quote_snapshot CStockTable::GetQuote(const stock_code_record* record) const
{
    if (record && Holds(record->market, record->position))
        return m_markets[record->market].quotes[record->position];
    return GetDsQuote(record);
}

const quote_snapshot& CStockTable::QuoteOf(StockIndex index) const
{
    static const quote_snapshot kNoQuote{};
    if (index >= 0 && index < GetStockCount()) {
        const int market = index < Count(MARKET_SZ) ? MARKET_SZ : MARKET_SH;
        return m_markets[market].quotes[index - FirstIndex(market)];
    }
    const int slot = index - DS_INDEX_BASE;
    return g_useDsMarkets && slot >= 0 && slot < std::ssize(m_ds.quotes) ? m_ds.quotes[slot] : kNoQuote;
}

quote_snapshot CStockTable::GetQuoteByCode(const QString& code, int market)
{
    return GetQuote(FindRecord(code, market));
}

quote_extra CStockTable::GetQuoteExtra(const stock_code_record* record) const
{
    if (record && Holds(record->market, record->position))
        return m_markets[record->market].extras[record->position];
    return {};
}

void CStockTable::SetQuote(int market, int position, const quote_snapshot& quote, const quote_extra* extra)
{
    if (Holds(market, position)) {
        m_markets[market].quotes[position] = quote;
        if (extra)
            m_markets[market].extras[position] = *extra;
    } else if (g_useDsMarkets && IsDsMarket(market) && position >= DS_INDEX_BASE) {
        SetDsQuote(GetDsRecord(position), quote);
    }
}

float GetLastPrice(const stock_code_record* record)
{
    return g_stockTable->GetQuote(record).last;
}

void ClearLastPrice(const stock_code_record* record)
{
    if (!record)
        return;
    quote_snapshot quote = g_stockTable->GetQuote(record);
    quote.last = 0;
    g_stockTable->SetQuote(record->market, record->position, quote);
}
