#include "trading/pages/trade_view.h"

#include "trading/controls/trade_look.h"
#include "trading/pages/page_host.h"
#include "trading/session/requester.h"

#include <QApplication>
#include <QStyleHints>

namespace {

// As Qt's own order of the fields takes them: enabled and shown, by Tab where the desktop lets Tab reach every
// control, and a widget that hands its focus on to a part of itself once, not again on the way into it.
bool TakesTabFocus(const QWidget& widget, const QWidget& from, bool next)
{
    const Qt::FocusPolicy wanted =
        QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls ? Qt::TabFocus : Qt::StrongFocus;
    const QWidget* proxy = widget.focusProxy();
    while (proxy && proxy->focusProxy())
        proxy = proxy->focusProxy();
    const QWidget& taker = proxy ? *proxy : widget;
    if (!taker.isEnabled() || (taker.focusPolicy() & wanted) != wanted || !widget.isVisible() || !widget.isEnabled())
        return false;
    return !proxy || (&from != proxy && !(next ? proxy->isAncestorOf(&widget) : widget.isAncestorOf(proxy)));
}

} // namespace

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

// Tab goes round the fields and buttons of the page: past the last it comes to the first again, never out into the
// window around the page, which in the terminal's trading bar is the chart with keys of its own.
bool CTradeView::focusNextPrevChild(bool next)
{
    QWidget* from = QApplication::focusWidget();
    if (!from || !isAncestorOf(from))
        return QWidget::focusNextPrevChild(next);
    for (QWidget* widget = from;;) {
        widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (widget == from)
            return true;
        if (isAncestorOf(widget) && TakesTabFocus(*widget, *from, next)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void CTradeView::paintEvent(QPaintEvent*)
{
    PaintTradeBackground(*this);
}
