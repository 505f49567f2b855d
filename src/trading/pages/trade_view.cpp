#include "trading/pages/trade_view.h"

#include "trading/controls/trade_look.h"
#include "trading/pages/page_host.h"
#include "trading/session/requester.h"

CTradeView::CTradeView(PageId id, QWidget* parent) : QWidget(parent), m_id(id)
{
    ApplyTradeColors(*this);
}

void CTradeView::SetReady(bool ready)
{
    m_ready = ready;
    if (ready)
        unsetCursor();
    else
        setCursor(Qt::WaitCursor);
    PostMsg(MainTradeWindow(), UM_SET_READY, ready);
}

MsgResult CTradeView::ProcessMsg(int message, MsgParam, MsgParam)
{
    if (message == UM_RESET_INPUT)
        ResetInput(false, true);
    else if (message == UM_REQUEST_ENDED)
        EndRequest(*this, true);
    return 0;
}

void CTradeView::paintEvent(QPaintEvent*)
{
    PaintTradeBackground(*this);
}
