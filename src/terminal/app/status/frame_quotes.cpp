#include "terminal/app/status/frame_quotes.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/protocol/order_link.h"
#include "terminal/quote_session/protocol/quote_lists.h"
#include "terminal/quote_session/transport/quote_connection.h"
#include "terminal/workspace/frame_events.h"

#include <QWidget>

namespace {

constexpr int kIndexPurpose = 42;
constexpr int kOwnStocksPurpose = 43;

} // namespace

bool IsTickerShown()
{
    return g_settings.hasMovingInfo || g_connectConfig.alwaysMovingInfo;
}

CFrameQuotes::CFrameQuotes(QObject* parent)
    : QObject(parent),
      m_request([] { return std::chrono::seconds(g_settings.statusRefreshTime); }, [this] { return RequestIndexes(); })
{
    const FrameEvents* events = &FrameEvents::Instance();
    connect(events, &FrameEvents::Opened, this, &CFrameQuotes::Refresh);
    connect(events, &FrameEvents::MarketDataReloaded, this, &CFrameQuotes::Refresh);
    connect(events, &FrameEvents::OptionsApplied, this, &CFrameQuotes::Refresh);
    connect(&BlockEvents::Instance(), &BlockEvents::OwnStocksChanged, this, [this] {
        if (IsTickerShown())
            Refresh();
    });
}

bool CFrameQuotes::RequestIndexes()
{
    StockList stocks;
    for (const status_index& index : g_settings.statusIndexes)
        stocks.push_back(g_stockTable->FindIndex(index.code, index.setCode));
    if (g_orderLink.sendToWindow)
        stocks.push_back(g_stockTable->FindIndex(g_orderLink.security.code, g_orderLink.security.market));
    m_owner.Stamp(kIndexPurpose);
    return !g_isOnline || RequestQuoteRefresh(stocks);
}

// A long list is gone through a part at a time.
void CFrameQuotes::RequestOwnStocks()
{
    const std::vector<SecurityId>& own = GetMyStocks();
    if (m_nextOwnStock >= own.size())
        m_nextOwnStock = 0;
    StockList stocks;
    for (; m_nextOwnStock < own.size() && stocks.size() < kMaxQuotesPerRequest; ++m_nextOwnStock)
        stocks.push_back(g_stockTable->FindIndex(own[m_nextOwnStock].code, own[m_nextOwnStock].market));
    m_owner.Stamp(kOwnStocksPurpose);
    RequestQuoteRefresh(stocks);
}

MsgResult CFrameQuotes::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message != UM_HQ_ANSWER)
        return 0;
    const auto channel = QuoteChannel(wParam);
    ReadQuoteRefresh(channel);
    if (GetAnswerHeader(channel).purpose == kIndexPurpose && IsTickerShown())
        RequestOwnStocks();
    emit QuotesChanged();
    return 1;
}
