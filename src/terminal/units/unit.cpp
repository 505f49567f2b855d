#include "terminal/units/unit.h"

#include "terminal/controls/draw/canvas.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/units/unit_table.h"

#include <QApplication>
#include <QPaintEvent>

CUnit::CUnit(const new_unit_info& info) : QWidget(info.table->Host()), m_info(info)
{
    setObjectName(UnitTypeName(info.type));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

void CUnit::Place(const QRect& geometry)
{
    setGeometry(geometry);
    resizeEvent(nullptr);
}

void CUnit::Reload()
{
    SendMsg(this, UM_REQUEST_DATA);
    Invalidate();
}

void CUnit::Invalidate()
{
    m_dirty = true;
    update();
}

void CUnit::Print(QPainter& painter)
{
    Canvas canvas(painter);
    const auto clip = canvas.ClipTo(rect());
    Draw(canvas);
    DrawOverlay(canvas);
}

MsgResult CUnit::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_GET_STOCK: return SelectedStock();
    case UM_GET_HISTORY_DATE: return m_historyDate;
    case UM_GET_SELECTED: return m_selected;
    case UM_REQUEST_DATA: RequestData(); return 1;
    case UM_HQ_ANSWER: lParam ? OnAnswerFailed(int(wParam)) : OnAnswer(int(wParam)); return 1;
    case UM_STOCK_PUSHED:
        if (const StockList live = LiveStocks(); std::ranges::find(live, wParam) != live.end())
            OnStockPushed(StockIndex(wParam));
        return 1;
    case UM_SET_SELECTED: m_selected = wParam != 0; break;
    case UM_SET_STOCK:
        m_stock = StockIndex(wParam);
        OnSubjectChanged();
        break;
    case UM_SET_HISTORY_DATE:
        m_historyDate = int(wParam);
        OnSubjectChanged();
        break;
    default: return 0;
    }
    Invalidate();
    return 1;
}

StockList CUnit::LiveStocks() const
{
    return Record() ? StockList{m_stock} : StockList{};
}

void CUnit::ApplyColors()
{
    Layout();
    Invalidate();
}

const stock_code_record* CUnit::Record() const
{
    return g_stockTable->GetRecord(m_stock);
}

quote_snapshot CUnit::Quote() const
{
    return g_stockTable->GetQuote(Record());
}

int CUnit::PriceDecimals() const
{
    return GetPriceDecimals(Record());
}

bool CUnit::IsDsStock() const
{
    return g_stockTable->IsDsRecord(Record());
}

MsgResult CUnit::SendToHost(int message, MsgParam wParam, MsgParam lParam) const
{
    return SendMsg(Table().Host(), message, wParam, lParam);
}

void CUnit::StampRequest(int kind) const
{
    SendToHost(UM_STAMP_REQUEST_SERIAL, MakeUnitSerial(Slot(), kind));
}

void CUnit::paintEvent(QPaintEvent* event)
{
    if (FitKeptPicture(m_picture, *this))
        m_dirty = true;
    if (std::exchange(m_dirty, false)) {
        m_picture.fill(g_drawKit.GetFill(KitFill::Background));
        Canvas canvas(&m_picture);
        Draw(canvas);
    }
    QPainter painter(this);
    RestorePicture(painter, m_picture, event->region());
    Canvas canvas(painter);
    DrawOverlay(canvas);
}

void CUnit::resizeEvent(QResizeEvent*)
{
    if (std::exchange(m_laidOutSize, size()) == size())
        return;
    Layout();
    Invalidate();
}

void CUnit::hideEvent(QHideEvent*)
{
    m_picture = QPixmap();
    m_dirty = true;
}

void CUnit::leaveEvent(QEvent*)
{
    // Not for a menu or a dialog that the unit opened: its command may need the cursor's place.
    if (!QApplication::activePopupWidget() && !QApplication::activeModalWidget())
        SendMsg(this, UM_MOUSE_LEAVE_UNIT);
}
