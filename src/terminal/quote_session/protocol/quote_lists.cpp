#include "terminal/quote_session/protocol/quote_lists.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

bool RequestQuoteRefresh(const StockList& stocks)
{
    std::vector<SecurityId> main;
    std::vector<SecurityId> ds;
    for (const StockIndex stock : stocks) {
        const stock_code_record* record = g_stockTable->GetRecord(stock);
        if (!record)
            continue;
        std::vector<SecurityId>& list = IsMainMarket(record->market) ? main : ds;
        if (list.size() < kMaxQuotesPerRequest && std::ranges::find(list, record->Id()) == list.end())
            list.push_back(record->Id());
    }

    const GatedRequests gated;
    if (g_dsOnline && !ds.empty())
        g_quoteProtocol->RequestExtQuoteList(ds);
    return main.empty() || (g_isOnline && g_quoteProtocol->RequestQuoteList(main));
}

StockList ReadQuoteRefresh(QuoteChannel channel)
{
    StockList stocks;
    const auto add = [&](const SecurityId& security) {
        if (const StockIndex stock = g_stockTable->FindIndex(security.code, security.market); stock != kNoStock)
            stocks.push_back(stock);
    };
    if (channel == QuoteChannel::Ds)
        std::ranges::for_each(g_quoteProtocol->ReadExtQuotePush(), add);
    else
        std::ranges::for_each(g_quoteProtocol->ReadQuotePush(), add, &quote_list_entry::security);
    return stocks;
}
