// The additional markets' half of the security table.
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/cache_files.h"
#include "terminal/core/securities/pinyin.h"
#include "terminal/core/securities/stock_table.h"

namespace {

// Their stock indexes must fit 16 bits.
constexpr size_t kMaxDsStocks = INT16_MAX - DS_INDEX_BASE + 1;

stock_code_record MakeDsRecord(const ds_code_record& code, const ds_market_entry& market, int slot)
{
    stock_code_record record{};
    record.code = code.code.Text();
    record.name = code.name.IsEmpty() ? record.Code() : code.name.Text();
    record.initials = GetNameInitials(record.Name());
    record.position = int16_t(DS_INDEX_BASE + slot);
    record.volumeUnit = code.volumeUnit;
    record.amountFactor = code.amountFactor;
    record.market = code.market;
    record.category = market.category;
    record.dsDecimals = market.priceDecimals > 0 ? market.priceDecimals : code.priceDecimals;
    record.dsTimesIndex = code.timesIndex;
    return record;
}

} // namespace

bool CStockTable::LoadDsCodes()
{
    m_ds = {};
    const auto header = ReadDsCodeCacheHeader();
    if (!header)
        return false;
    LoadDsMarkets();
    if (header->codeCount <= 0 || header->timesCount <= 0) {
        ShowMessageBox({});
        return false;
    }
    auto times = LoadDsTimes(header->timesCount);
    if (!times)
        return false;

    SetDsCodes(LoadDsCodeList(header->codeCount), std::move(*times));
    LoadDsQuotes();
    m_ds.loadedList = header;
    return true;
}

void CStockTable::SetDsCodes(std::span<const ds_code_record> codes, std::vector<ds_trading_times> times)
{
    m_ds = {.times = std::move(times)};
    for (const ds_code_record& code : codes) {
        const int entry = FindDsMarketIndex(code.market);
        if (entry < 0 || !IsDsMarket(code.market) || m_ds.records.size() == kMaxDsStocks)
            continue;
        const int slot = int(m_ds.records.size());
        const stock_code_record& record = m_ds.records.emplace_back(MakeDsRecord(code, g_dsMarkets[entry], slot));
        m_ds.codesOfMarket[record.market].Add(record.Code(), slot);
        m_ds.allCodes.Add(record.Code(), slot);
        m_ds.hasLongNames |= record.name.View().size() > kStockNameWidth;
    }
    m_ds.quotes.resize(m_ds.records.size());
    m_ds.extras.resize(m_ds.records.size());
}

void CStockTable::LoadDsQuotes()
{
    ReadQuoteCache(DsQuotesPath(), m_ds.quotes);
    ReadQuoteCache(DsQuoteExtrasPath(), m_ds.extras);
    for (size_t slot = 0; slot < m_ds.records.size(); ++slot) {
        m_ds.quotes[slot].hasExtra = 0;
        // The decimals that a rate is shown with depend on its size, also before its first quote arrives.
        if (m_ds.records[slot].category == MarketCategory::Forex)
            m_ds.records[slot].prevClose = m_ds.quotes[slot].prevClose;
    }
}

void CStockTable::SaveDsQuotes() const
{
    if (!m_ds.loadedList || m_ds.records.empty())
        return;
    // After a login has replaced the code list, quotes in our order would land on the wrong securities.
    const auto cachedList = ReadDsCodeCacheHeader();
    if (!cachedList || BytesOf(*cachedList) != BytesOf(*m_ds.loadedList))
        return;
    SaveRecords(DsQuotesPath(), m_ds.quotes);
    SaveRecords(DsQuoteExtrasPath(), m_ds.extras);
}

stock_code_record* CStockTable::GetDsRecord(int index)
{
    const int slot = index >= DS_INDEX_BASE ? index - DS_INDEX_BASE : index;
    return slot >= 0 && slot < std::ssize(m_ds.records) ? &m_ds.records[slot] : nullptr;
}

stock_code_record* CStockTable::FindDsRecord(int market, const QString& code)
{
    const int slot = FindDsSlot(market, code);
    return slot < 0 ? nullptr : &m_ds.records[slot];
}

std::span<stock_code_record> CStockTable::DsRecords()
{
    return g_useDsMarkets ? m_ds.records : std::span<stock_code_record>();
}

int CStockTable::DsSlot(const stock_code_record* record) const
{
    const int slot = record && IsDsMarket(record->market) ? record->position - DS_INDEX_BASE : -1;
    return slot >= 0 && slot < std::ssize(m_ds.records) ? slot : -1;
}

bool CStockTable::IsDsRecord(const stock_code_record* record) const
{
    return g_useDsMarkets && DsSlot(record) >= 0;
}

StockList CStockTable::ListDsMarketStocks(int entry, int maximum) const
{
    StockList stocks;
    if (entry < 0 || entry >= std::ssize(g_dsMarkets))
        return stocks;
    for (const stock_code_record& record : m_ds.records)
        if (record.market == g_dsMarkets[entry].market && std::ssize(stocks) < maximum)
            stocks.push_back(record.position);
    return stocks;
}

const ds_trading_times* CStockTable::GetDsMarketTimes(int timesIndex) const
{
    return timesIndex >= 0 && timesIndex < std::ssize(m_ds.times) ? &m_ds.times[timesIndex] : nullptr;
}

quote_snapshot CStockTable::GetDsQuote(const stock_code_record* record) const
{
    const int slot = DsSlot(record);
    return slot < 0 ? quote_snapshot{} : m_ds.quotes[slot];
}

ds_quote_extra CStockTable::GetDsQuoteExtra(const stock_code_record* record) const
{
    const int slot = DsSlot(record);
    return slot < 0 ? ds_quote_extra{} : m_ds.extras[slot];
}

bool CStockTable::SetDsQuote(const stock_code_record* record, const quote_snapshot& quote, const ds_quote_extra* extra)
{
    const int slot = DsSlot(record);
    if (slot < 0)
        return false;
    m_ds.records[slot].prevClose = quote.prevClose;
    m_ds.quotes[slot] = quote;
    m_ds.quotes[slot].hasExtra = 0;
    if (extra)
        m_ds.extras[slot] = *extra;
    return true;
}
