#include "terminal/views/stock_pager.h"

#include "terminal/core/securities/stock_table.h"

#include <QKeyEvent>

#include <numeric>

void StockPager::SetList(const StockList& stocks)
{
    m_securities.clear();
    for (const StockIndex stock : stocks)
        if (const stock_code_record* record = g_stockTable->GetRecord(stock))
            m_securities.push_back(record->Id());
}

StockList StockPager::List() const
{
    StockList stocks;
    for (const auto& [market, code] : m_securities)
        if (const StockIndex stock = g_stockTable->FindIndex(code, market); stock != kNoStock)
            stocks.push_back(stock);
    return stocks;
}

StockList StockPager::ListAround(StockIndex stock) const
{
    StockList stocks = List();
    if (std::ranges::find(stocks, stock) != stocks.end())
        return stocks;
    const bool ds = g_stockTable->IsDsIndex(stock);
    stocks.resize(ds ? g_stockTable->DsRecords().size() : g_stockTable->GetStockCount());
    std::iota(stocks.begin(), stocks.end(), ds ? DS_INDEX_BASE : 0);
    return stocks;
}

StockIndex StockPager::Step(StockIndex stock, int steps) const
{
    const StockList stocks = ListAround(stock);
    if (stocks.empty())
        return kNoStock;
    const auto count = std::ssize(stocks);
    const auto position = std::ranges::find(stocks, stock) - stocks.begin();
    return stocks[(position + steps % count + count) % count];
}

StockList StockPager::Page(StockIndex first, int count) const
{
    StockList stocks = ListAround(first);
    std::ranges::rotate(stocks, std::ranges::find(stocks, first));
    stocks.resize(std::min<size_t>(stocks.size(), count));
    return stocks;
}

int StockPager::StepOf(const QKeyEvent& event)
{
    return (event.key() == Qt::Key_PageDown) - (event.key() == Qt::Key_PageUp);
}

int StockPager::StepOf(const QWheelEvent& event)
{
    m_wheelAngle += event.angleDelta().y();
    if (std::abs(m_wheelAngle) < QWheelEvent::DefaultDeltasPerStep)
        return 0;
    return std::exchange(m_wheelAngle, 0) < 0 ? 1 : -1;
}
