#include "terminal/kline/series/bar_loader.h"

#include "terminal/core/bars/local_bars.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

namespace {

enum RequestKind {
    kFirstPage = 100,
    kOlderPage = 101,
    kQuote = 103,
    kDsQuote = 105,
    kFirstDsPage = 106,
    kOlderDsPage = 107,
};

} // namespace

BarLoader::Result BarLoader::Start()
{
    m_pageRequested = false;
    const stock_code_record* record = m_series.Record();
    if (!record)
        return Result::Nothing;
    if (!g_isOnline) {
        const KLINE_PERIOD period = m_series.Period();
        m_series.AddPage(ReadBars(record, period, kAllBars, GetPeriodMultiple(period)), kAllBars);
        return Result::Page;
    }
    const Result result = RequestOlderPage();
    // The table's quote may be hours old. The newest bar must be brought up to date from one that is not behind it.
    RequestQuote();
    return result;
}

BarLoader::Result BarLoader::RequestOlderPage()
{
    const stock_code_record* record = m_series.Record();
    if (!record || !g_isOnline || m_pageRequested || m_series.HasAllHistory())
        return Result::Nothing;

    m_requestedStart = m_series.NextPageStart();
    const bar_request request{m_series.Period(), GetPeriodMultiple(m_series.Period()), m_requestedStart, g_barPageSize};
    const bool first = !m_series.IsLoaded();
    bar_request_result result{bar_request_result::NotSent};
    if (g_stockTable->IsDsRecord(record)) {
        m_stamp(first ? kFirstDsPage : kOlderDsPage);
        if (g_quoteProtocol->RequestExtBars(record, request))
            result.outcome = bar_request_result::Sent;
    } else {
        m_stamp(first ? kFirstPage : kOlderPage);
        result = g_quoteProtocol->RequestBars(record, request);
    }

    m_pageRequested = result.outcome == bar_request_result::Sent;
    if (m_pageRequested)
        return Result::Nothing;
    // A request that did not go out ends the history like an empty page, so that the chart still takes its keys.
    m_series.AddPage(std::move(result.bars), g_barPageSize);
    return Result::Page;
}

void BarLoader::RequestQuote()
{
    const stock_code_record* record = m_series.Record();
    if (g_stockTable->IsDsRecord(record)) {
        m_stamp(kDsQuote);
        g_quoteProtocol->RequestExtQuote(record);
    } else {
        m_stamp(kQuote);
        g_quoteProtocol->RequestQuote(record);
    }
}

BarLoader::Result BarLoader::OnAnswer(int kind)
{
    switch (kind) {
    case kQuote: return g_quoteProtocol->ReadQuote(m_series.Record()) ? Result::Quote : Result::Nothing;
    case kDsQuote: return g_quoteProtocol->ReadExtQuote() ? Result::Quote : Result::Nothing;
    case kFirstPage:
    case kOlderPage:
    case kFirstDsPage:
    case kOlderDsPage: return TakePage();
    default: return Result::Nothing;
    }
}

void BarLoader::OnAnswerFailed(int kind)
{
    if (kind == kFirstPage || kind == kOlderPage || kind == kFirstDsPage || kind == kOlderDsPage)
        m_pageRequested = false;
}

BarLoader::Result BarLoader::TakePage()
{
    // A page that nobody waits for is the newest of a history that starts anew.
    if (!std::exchange(m_pageRequested, false)) {
        m_series.Reset(m_series.Security(), m_series.Period());
        m_requestedStart = kUncachedBars;
    }
    const stock_code_record* record = m_series.Record();
    m_series.AddPage(g_stockTable->IsDsRecord(record)
                         ? g_quoteProtocol->ReadExtBars(record, m_series.Period(), m_requestedStart)
                         : g_quoteProtocol->ReadBars(record, m_series.Period(), m_requestedStart),
                     g_barPageSize);
    return Result::Page;
}
