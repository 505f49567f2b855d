#include "terminal/app/status/frame_quotes.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/protocol/order_link.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/workspace/frame_events.h"

namespace {

constexpr int kIndexPurpose = 42;
constexpr int kOwnStocksPurpose = 43;
constexpr size_t kOwnStocksAtOnce = 80;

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
    if (!g_isOnline)
        return true;
    std::vector<SecurityId> securities;
    for (const status_index& index : g_settings.statusIndexes)
        securities.push_back({index.setCode, index.code});
    if (g_orderLink.sendToWindow)
        securities.push_back(g_orderLink.security);
    m_owner.Stamp(kIndexPurpose);
    return g_quoteProtocol->RequestQuoteList(securities);
}

// A long list is gone through a part at a time.
void CFrameQuotes::RequestOwnStocks()
{
    const std::vector<SecurityId>& own = GetMyStocks();
    if (m_nextOwnStock >= own.size())
        m_nextOwnStock = 0;
    std::vector<SecurityId> main, ds;
    for (; m_nextOwnStock < own.size() && main.size() + ds.size() < kOwnStocksAtOnce; ++m_nextOwnStock)
        (IsMainMarket(own[m_nextOwnStock].market) ? main : ds).push_back(own[m_nextOwnStock]);

    m_owner.Stamp(kOwnStocksPurpose);
    if (!main.empty())
        g_quoteProtocol->RequestQuoteList(main);
    if (!ds.empty() && g_dsOnline)
        g_quoteProtocol->RequestExtQuoteList(ds);
}

MsgResult CFrameQuotes::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message != UM_HQ_ANSWER)
        return 0;
    const auto channel = QuoteChannel(wParam);
    if (channel == QuoteChannel::Ds)
        g_quoteProtocol->ReadExtQuotePush();
    else
        g_quoteProtocol->ReadQuotePush();
    if (GetAnswerHeader(channel).purpose == kIndexPurpose && IsTickerShown())
        RequestOwnStocks();
    emit QuotesChanged();
    return 1;
}
