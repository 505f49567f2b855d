#include "terminal/warnings/engine/warning_engine.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/quote_session/protocol/quote_lists.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

using namespace std::chrono_literals;

namespace {

constexpr int kQuotesPurpose = 43;
constexpr int kServerSignalsPurpose = 44;
constexpr size_t kBatchSize = kMaxQuotesPerRequest;
constexpr int kSignalsPerAnswer = 50;

StockList TakeFront(StockList& stocks, size_t count)
{
    const auto end = stocks.begin() + std::min(count, stocks.size());
    StockList taken(stocks.begin(), end);
    stocks.erase(stocks.begin(), end);
    return taken;
}

bool Holds(const StockList& stocks, StockIndex stock)
{
    return std::ranges::find(stocks, stock) != stocks.end();
}

} // namespace

CWarningEngine::CWarningEngine(QObject* parent) : QObject(parent), m_day(g_tradingDate)
{
    m_timer.callOnTimeout(this, &CWarningEngine::Scan);
    m_timer.start(1s);
}

CWarningEngine::~CWarningEngine()
{
    g_signalLog.Clear();
}

void CWarningEngine::RestartScan()
{
    m_waiting = m_asked = {};
    m_checks.Forget();
    emit g_signalLog.Changed();
}

void CWarningEngine::OnMarketDataReloaded()
{
    if (std::exchange(m_day, g_tradingDate) != g_tradingDate) {
        m_lastServerNumber = 0;
        g_signalLog.Clear();
    }
    m_requests.Renew();
    RestartScan();
}

void CWarningEngine::Scan()
{
    if (!g_isOnline)
        return;
    if (m_waiting.radar.empty() || m_waiting.conditions.empty()) {
        WarnScanList round = BuildWarnScanList();
        if (m_waiting.radar.empty())
            m_waiting.radar = std::move(round.radar);
        if (m_waiting.conditions.empty())
            m_waiting.conditions = std::move(round.conditions);
    }

    // The user's own conditions get half of each batch, so that they need not wait for a round of the whole market.
    WarnScanList rest = m_waiting;
    WarnScanList batch;
    batch.conditions = TakeFront(rest.conditions, rest.radar.empty() ? kBatchSize : kBatchSize / 2);
    batch.radar = TakeFront(rest.radar, kBatchSize - batch.conditions.size());

    StockList stocks = batch.conditions;
    stocks.insert(stocks.end(), batch.radar.begin(), batch.radar.end());
    m_requests.Stamp(kQuotesPurpose);
    if (!RequestQuoteRefresh(stocks))
        return; // the line is busy: the same batch next time
    m_waiting = std::move(rest);
    m_asked = std::move(batch);
}

MsgResult CWarningEngine::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message != UM_HQ_ANSWER)
        return 0;
    const auto channel = QuoteChannel(wParam);
    if (GetAnswerHeader(channel).purpose == kServerSignalsPurpose)
        OnServerSignals();
    else
        OnQuotes(ReadQuoteRefresh(channel));
    return 1;
}

void CWarningEngine::OnQuotes(const StockList& stocks)
{
    bool radarHit = false;
    bool conditionHit = false;
    for (const StockIndex stock : stocks) {
        radarHit |= Holds(m_asked.radar, stock) && m_checks.CheckRadar(stock);
        conditionHit |= Holds(m_asked.conditions, stock) && m_checks.CheckConditions(stock);
    }
    if (radarHit || conditionHit)
        emit g_signalLog.Changed();
    if (radarHit)
        emit g_signalLog.Alert(WarningKind::Radar);
    if (conditionHit)
        emit g_signalLog.Alert(WarningKind::Condition);
}

void CWarningEngine::OnServerAnnounced(int newestNumber)
{
    const auto isOn = [](const srv_warn_condition& condition) { return condition.enabled != 0; };
    if (newestNumber > m_lastServerNumber && std::ranges::any_of(g_srvWarnConditions, isOn))
        RequestServerSignals();
}

void CWarningEngine::RequestServerSignals()
{
    m_requests.Stamp(kServerSignalsPurpose);
    g_quoteProtocol->RequestServerWarnings(m_lastServerNumber);
}

void CWarningEngine::OnServerSignals()
{
    std::vector<remote_warn_record> records = g_quoteProtocol->ReadCodeList(kSignalsPerAnswer);
    const bool full = records.size() == kSignalsPerAnswer;
    std::erase_if(records, [this](const remote_warn_record& record) { return record.number <= m_lastServerNumber; });
    if (records.empty())
        return;
    for (const remote_warn_record& record : records) {
        m_lastServerNumber = std::max(m_lastServerNumber, int(record.number));
        g_signalLog.serverSignals.push_back(record);
    }
    if (full)
        RequestServerSignals();
    emit g_signalLog.Changed();
    if (std::ranges::any_of(ServerSignalRows(records), &SignalRow::condition))
        emit g_signalLog.Alert(WarningKind::Server);
}
