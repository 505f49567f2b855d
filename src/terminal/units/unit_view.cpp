#include "terminal/units/unit_view.h"

#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/printing.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/refresh_timing.h"
#include "terminal/quote_session/protocol/quote_lists.h"
#include "terminal/quote_session/transport/quote_connection.h"

#include <QPainter>

namespace {

constexpr int kRefreshPurpose = 41;

// The quote panels and the intraday chart of an index show figures of these.
const SecurityId kMarketIndexes[] = {{MARKET_SH, "999999"}, {MARKET_SH, "999998"}, {MARKET_SH, "999997"},
                                     {MARKET_SZ, "399001"}, {MARKET_SZ, "399002"}, {MARKET_SZ, "399003"}};

} // namespace

CUnitView::CUnitView(UnitHostKind kind, SerialOwner owner) : m_units(this, kind, owner)
{
    BindRange(CMD_PRINT, kPrintModeCount, [this](int mode) {
        RunPrintCommand(PrintMode(mode), this, std::bind_front(&CUnitView::PaintPage, this));
    });
    m_refreshTimer.callOnTimeout(this, &CUnitView::RefreshQuotes);
    connect(&m_units, &CUnitTable::UnitCreated, this, [this](CUnit* unit) { m_securityOfSlot.erase(unit->Slot()); });
}

StockIndex CUnitView::GetCurrentStock() const
{
    const CUnit* unit = m_units.ActiveUnit();
    return unit ? unit->SelectedStock() : kNoStock;
}

void CUnitView::OnActivateView(bool active)
{
    if (active) {
        m_units.StartTimers();
        ReloadUnits();
    } else {
        m_units.StopTimers();
        m_refreshTimer.stop();
        m_units.SendToAll(UM_LEAVE_CURSOR, 1);
    }
}

void CUnitView::ApplyColors()
{
    LayoutUnits();
    std::ranges::for_each(m_units.Units(), &CUnit::ApplyColors);
    update();
}

void CUnitView::ReloadView()
{
    for (const auto& [slot, security] : m_securityOfSlot)
        SendMsg(m_units.At(slot), UM_SET_STOCK, g_stockTable->FindIndex(security.code, security.market));
    ReloadUnits();
}

MsgResult CUnitView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (m_units.ProcessMsg(message, wParam))
        return 1;
    switch (message) {
    case UM_HQ_ANSWER: OnQuotesAnswered(QuoteChannel(wParam)); return 1;
    case UM_UNIT_RELAY: Relay(UnitRelay(wParam), lParam); return 1;
    case UM_STOCK_DROPPED:
    case UM_FORMULAS_CHANGED: m_units.SendToAll(message, wParam, lParam); return 1;
    default: return 0;
    }
}

void CUnitView::SetUnitStock(CUnit& unit, StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    m_securityOfSlot[unit.Slot()] = record ? record->Id() : SecurityId();
    SendMsg(&unit, UM_SET_STOCK, stock);
}

void CUnitView::ReloadUnits()
{
    LayoutUnits();
    if (!IsActiveView())
        return;
    m_units.ReloadAll();
    m_refreshTimer.start(GetRefreshInterval());
}

void CUnitView::RefreshQuotes()
{
    StockList stocks;
    for (const CUnit* unit : m_units.Units())
        std::ranges::copy(unit->LiveStocks(), std::back_inserter(stocks));
    for (const SecurityId& index : kMarketIndexes)
        stocks.push_back(g_stockTable->FindIndex(index.code, index.market));
    m_units.Requests().Stamp(kRefreshPurpose);
    RequestQuoteRefresh(stocks);
}

void CUnitView::PaintPage(QPainter& painter, const QRect& page)
{
    const qreal scale = std::min(qreal(page.width()) / width(), qreal(page.height()) / height());
    for (CUnit* unit : m_units.Units()) {
        painter.save();
        painter.scale(scale, scale);
        painter.translate(unit->pos());
        unit->Print(painter);
        painter.restore();
    }
}

void CUnitView::Relay(UnitRelay kind, MsgParam value)
{
    switch (kind) {
    case UnitRelay::CursorTime: return m_units.SendToAll(UM_SYNC_TIME, value);
    case UnitRelay::SyncPosition: return m_units.SendToAll(UM_SYNC_POSITION, value);
    case UnitRelay::ScalesChanged: return m_units.SendToAll(UM_KLINE_DATA_READY);
    case UnitRelay::NoBars: return m_units.SendToAll(UM_KLINE_NO_DATA);
    case UnitRelay::CrosshairMoved: return m_units.SendToAll(UM_KLINE_CURSOR_MOVED, value);
    }
}

void CUnitView::OnQuotesAnswered(QuoteChannel channel)
{
    if (GetAnswerHeader(channel).purpose == kRefreshPurpose)
        for (const StockIndex stock : ReadQuoteRefresh(channel))
            m_units.SendToAll(UM_STOCK_PUSHED, stock);
}

void CUnitView::resizeEvent(QResizeEvent*)
{
    LayoutUnits();
}

void CUnitView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), g_drawKit.GetFill(KitFill::Background));
}
