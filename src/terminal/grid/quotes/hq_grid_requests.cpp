// What CHqGridUnit asks the servers, and what it does with their answers.
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/refresh_timing.h"
#include "terminal/grid/quotes/hq_grid_unit.h"
#include "terminal/quote_session/login/connect_config.h"

namespace {

constexpr int kMaxAskedRows = 80;
// Plus the channel. The connection keeps one request of the view's in flight; a layout's grids take turns in its queue.
constexpr int kViewPurpose = 10;
constexpr int kUnitRequestKind = 99;

// Its server numbers the columns of Hong Kong apart.
constexpr int kLastSharedColumn = 90;
constexpr int kHongKongColumnShift = 64;

constexpr int kNearTradingMinutes = 5;
constexpr int kStatisticsRefreshSeconds = 120;
constexpr int kAnswersPerListRefresh = 30;

int sortedAnswerCount = 0;

StockList ReadAnswer(QuoteChannel channel)
{
    StockList stocks;
    if (channel == QuoteChannel::Ds)
        for (const SecurityId& security : g_quoteProtocol->ReadExtQuotePush(kMaxAskedRows))
            stocks.push_back(g_stockTable->GetIndex(g_stockTable->FindDsRecord(security.market, security.code)));
    else
        for (const grid_quote_entry& entry : g_quoteProtocol->ReadGridQuotes())
            stocks.push_back(g_stockTable->GetIndex(entry.record));
    return stocks;
}

} // namespace

bool CHqGridUnit::IsServed() const
{
    return g_quoteProtocol && (m_list.IsDsMarket() ? g_dsOnline : g_isOnline);
}

// The servers do not sort by the finance columns.
bool CHqGridUnit::IsServerPaged() const
{
    const int id = m_sort.IsSorted() ? m_columnSet.IdAt(m_sort.column) : kCodeColumn;
    return IsMarketCategoryKind(m_list.kind) && (id < kFirstFinanceColumn || id > kInitialsColumn);
}

bool CHqGridUnit::IsSortedAfterAnswers() const
{
    return m_list.IsOrdinary() && !IsMarketCategoryKind(m_list.kind) && m_sort.column > kNameColumn;
}

grid_page_request CHqGridUnit::GetPageRequest() const
{
    grid_page_request page{
        .list = m_list.kind, .firstRow = Screen().firstRow, .rowCount = std::min(Screen().rowCount, kMaxAskedRows)};
    if (const auto sort = CurrentSort()) {
        const bool shifted = m_columnSet.IsHongKong() && sort->id > kLastSharedColumn;
        page.sortColumn = sort->id - (shifted ? kHongKongColumnShift : 0);
        page.order = sort->descending ? GridOrder::Descending : GridOrder::Ascending;
    }
    if (m_list.IsDsMarket() && m_list.DsPosition() < std::ssize(g_dsMarkets)) {
        page.list = g_dsMarkets[m_list.DsPosition()].market;
        page.rowCount = Screen().rowCount;
        page.order = std::max(page.order, GridOrder::Descending);
    }
    return page;
}

grid_list_descriptor CHqGridUnit::GetListDescriptor() const
{
    return {GetPageRequest(), m_list.IsDsMarket(), m_sort.IsSorted() && IsServerPaged() && IsServed(),
            Cursor().VisibleRows(), GetStockList()};
}

void CHqGridUnit::Stamp(QuoteChannel channel) const
{
    m_requests.Stamp(int(channel) + (IsInCustomLayout() ? MakeUnitSerial(Slot(), kUnitRequestKind) : kViewPurpose));
}

bool CHqGridUnit::RequestVisibleQuotes()
{
    if (!IsServed() || !IsInFront() || Screen().rowCount == 0)
        return false;
    if (!IsServerPaged())
        return RequestScreenQuotes();
    Stamp(m_list.IsDsMarket() ? QuoteChannel::Ds : QuoteChannel::Quote);
    return m_list.IsDsMarket() ? g_quoteProtocol->RequestExtGridPage(GetPageRequest())
                               : g_quoteProtocol->RequestGridPage(GetPageRequest());
}

bool CHqGridUnit::RequestScreenQuotes() const
{
    std::vector<SecurityId> main;
    std::vector<SecurityId> ds;
    for (const StockIndex stock : StocksOf(Screen().firstRow, std::min(Screen().rowCount, kMaxAskedRows)))
        if (const stock_code_record* record = g_stockTable->GetRecord(stock))
            (g_stockTable->IsDsRecord(record) ? ds : main).push_back(record->Id());

    Stamp(QuoteChannel::Ds);
    const bool askedDs = !ds.empty() && g_quoteProtocol->RequestExtQuoteList(ds);
    Stamp(QuoteChannel::Quote);
    return (!main.empty() && g_quoteProtocol->RequestGridQuotes(main)) || askedDs;
}

// Whatever was asked before is about other rows, so its answer must not arrive.
void CHqGridUnit::OnPageChanged(Paging paging)
{
    m_requests.Renew();
    m_compareValid = false;
    m_comparedValues.clear();
    m_awaitingQuotes = paging == Paging::InFlight ? IsServed() : RequestVisibleQuotes();
    RestartRefreshTimer();
    Invalidate();
    if (!m_awaitingQuotes || !IsServerPaged())
        AnnounceSelection();
}

void CHqGridUnit::RequestData()
{
    RereadList();
    if (!IsServed())
        Sort();
    m_awaitingQuotes &= RequestVisibleQuotes();
    RestartRefreshTimer();
}

void CHqGridUnit::RestartRefreshTimer()
{
    m_refreshTimer.Start(GetRequestTimeout(m_columnSet.IsFutures()), [this] {
        RestartRefreshTimer();
        if (!MayRefresh())
            return;
        RequestVisibleQuotesGated();
        if (!m_shownStatistics.empty())
            StartQuoteRefreshIfDue(kStatisticsRefreshSeconds);
    });
}

void CHqGridUnit::RequestVisibleQuotesGated()
{
    // If an answer was lost with the line, the quotes at hand are better than none.
    if (!IsServed() && std::exchange(m_awaitingQuotes, false))
        Invalidate();
    if (m_list.IsGroup() || (g_connectConfig.littleFluxVersion && !IsNearTradingTime(kNearTradingMinutes)))
        return;
    if (m_sort.IsSorted() && IsMarketCategoryKind(m_list.kind) && !IsServerPaged())
        Sort();
    const GatedRequests gated;
    RequestVisibleQuotes();
}

void CHqGridUnit::OnAnswer(int channel)
{
    const StockList stocks = ReadAnswer(QuoteChannel(channel));
    if (IsServerPaged())
        PlacePage(stocks);
    if (IsSortedAfterAnswers() || !m_shownStatistics.empty())
        Sort();
    // The rows off the screen would else keep their places for ever. Later, since the refresh waits for answers itself.
    if (IsSortedAfterAnswers() && ++sortedAnswerCount % kAnswersPerListRefresh == 0)
        QTimer::singleShot(0, this, [stocks = m_loadedStocks] { RefreshQuotesOf(stocks); });
    OnQuotesChanged();
    if (std::exchange(m_awaitingQuotes, false))
        AnnounceSelection();
}

// Each stock changes places with the one that stood in its row, so that the list still has every stock once.
void CHqGridUnit::PlacePage(const StockList& page)
{
    GridRows rows = Rows();
    const int count = std::min({int(page.size()), Screen().rowCount, kMaxAskedRows});
    for (int i = 0; i < count; ++i) {
        GridRow& row = rows[Screen().firstRow + i];
        if (const auto found = std::ranges::find(rows, page[i], &GridRow::stock); found != rows.end())
            std::swap(row, *found);
        else if (page[i] != kNoStock || !m_list.IsDsMarket())
            row.stock = page[i];
    }
    SetRows(std::move(rows));
}

void CHqGridUnit::OnQuotesChanged()
{
    m_comparedValues = std::exchange(m_latestValues, {});
    if (!m_compareValid)
        m_comparedValues.clear();
    m_compareValid = !m_compareValid && m_sort.column <= kNameColumn;
    for (const StockIndex stock : StocksOf(Screen().firstRow, Screen().rowCount)) {
        const quote_snapshot quote = g_stockTable->GetQuote(g_stockTable->GetRecord(stock));
        m_latestValues[stock] = {quote.last, quote.bidPrice[0], quote.askPrice[0], quote.volume};
    }
    m_columnSet.UpdateContext();
    Invalidate();
}
