#include "terminal/controls/bars/child_frame.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QLayout>
#include <QMdiArea>

CChildFrame::CChildFrame(QMdiArea& area, QWidget* view) : QMdiSubWindow(nullptr, Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setSystemMenu(nullptr);
    setWidget(view);
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    area.addSubWindow(this);
    area.viewport()->installEventFilter(this);
    FillArea();
    show();
}

void CChildFrame::FillArea()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parentWidget())
        return QMdiSubWindow::eventFilter(watched, event);
    if (event->type() == QEvent::Resize)
        FillArea();
    return false;
}

void CChildFrame::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (isMinimized() || isMaximized())) {
        showNormal();
        FillArea();
    }
}

// A click on a part of the view that takes no focus (a chart whose view keeps the keys) gives it to the frame, which
// has no keys: they go on to the view, as when the focus came back from another window.
void CChildFrame::focusInEvent(QFocusEvent* event)
{
    QMdiSubWindow::focusInEvent(event);
    if (QWidget* view = widget(); view && view->isEnabled() && view->focusPolicy() != Qt::NoFocus)
        view->setFocus(event->reason());
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (m_protected)
        event->ignore();
    else
        QMdiSubWindow::closeEvent(event);
}
