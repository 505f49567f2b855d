#include "terminal/app/frame/view_area.h"

#include "terminal/controls/bars/child_frame.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/settings/custom_layouts.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/info/big_menu_view.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

namespace {

CChildFrame* FrameOf(const CTerminalView* view)
{
    return view ? dynamic_cast<CChildFrame*>(view->parentWidget()) : nullptr;
}

int PositionOfActiveView()
{
    const auto& views = g_viewRegistry.Views();
    return int(std::ranges::find(views, g_viewRegistry.ActiveView()) - views.begin());
}

} // namespace

CViewArea::CViewArea(QWidget* parent) : QMdiArea(parent), m_switchPopup(new QListWidget(this))
{
    g_drawKit.FollowScheme(this, [this] { setBackground(g_drawKit.GetFill(KitFill::Background)); });
    setFocusPolicy(Qt::StrongFocus);
    m_switchPopup->setObjectName("switchPopup");
    m_switchPopup->setFocusPolicy(Qt::NoFocus);
    m_switchPopup->setSpacing(4);
    m_switchPopup->hide();
    g_switchPopupShown = [this] { return m_switchPopup->isVisible(); };

    connect(&g_viewRegistry, &CViewRegistry::ViewAdded, this, &CViewArea::AddFrame);
    connect(&g_viewRegistry, &CViewRegistry::ActiveViewChanged, this, &CViewArea::BringToFront);
    connect(&g_viewRegistry, &CViewRegistry::CloseRequested, this, &CViewArea::Close);
}

CViewArea::~CViewArea()
{
    g_switchPopupShown = nullptr;
    g_viewRegistry.RemoveAll();
}

void CViewArea::OpenFirstView()
{
    if (const auto layout = FindCustomLayout(g_settings.userDefCudPad))
        ShowCustomLayout(*layout);
    if (!g_viewRegistry.ActiveView())
        OpenViewByName(kGridView);
    if (CChildFrame* frame = FrameOf(g_viewRegistry.ActiveView()))
        frame->SetProtected(true);
    // The reduced interface starts on the big-font menu, in front of the quote list.
    if (g_settings.simpleMode && IsActiveViewOfType(kGridView) && g_viewRegistry.HasViewType(kBigMenuView))
        if (CChildFrame* frame = FrameOf(OpenViewByName(kBigMenuView)))
            frame->SetProtected(true);
    FocusView();
}

// The frame stays hidden until its view comes to the front, but has its size, for a view that is being prepared.
void CViewArea::AddFrame(CTerminalView* view)
{
    (new CChildFrame(*this, view))->hide();
}

void CViewArea::BringToFront(CTerminalView* view)
{
    if (CChildFrame* frame = FrameOf(view)) {
        frame->show();
        setActiveSubWindow(frame);
    }
    FocusView();
    for (QMdiSubWindow* other : subWindowList())
        if (other != FrameOf(view))
            other->hide();
}

void CViewArea::FocusView()
{
    QWidget* view = g_viewRegistry.ActiveView();
    if (!view)
        return setFocus();
    if (!view->isAncestorOf(window()->focusWidget()))
        (view->focusWidget() && view->focusWidget()->isVisible() ? view->focusWidget() : view)->setFocus();
}

bool CViewArea::CanClose(const CTerminalView* view) const
{
    return FrameOf(view) && !FrameOf(view)->IsProtected();
}

void CViewArea::Close(CTerminalView* view)
{
    if (!CanClose(view) || !view->ConfirmClose())
        return;
    if (view->IsActiveView())
        GoBack();
    g_viewRegistry.RemoveView(view);
    FrameOf(view)->close();
}

void CViewArea::GoBack()
{
    if (CTerminalView* previous = g_viewRegistry.PreviousView())
        g_viewRegistry.SetActive(previous);
    else if (g_viewRegistry.GetCount() > 0)
        g_viewRegistry.SetActive(g_viewRegistry.Views().front());
}

void CViewArea::ShowNextView(int step)
{
    if (const int count = g_viewRegistry.GetCount())
        g_viewRegistry.SetActive(g_viewRegistry.Views()[(PositionOfActiveView() + step + count) % count]);
}

void CViewArea::ShowSwitchPopup()
{
    m_switchPopup->clear();
    for (const CTerminalView* view : g_viewRegistry.Views())
        m_switchPopup->addItem(view->windowTitle());
    m_switchPopup->setCurrentRow(PositionOfActiveView());
    const int rowHeight = m_switchPopup->sizeHintForRow(0) + 2 * m_switchPopup->spacing();
    QRect place(0, 0, 320, m_switchPopup->count() * rowHeight + 2 * m_switchPopup->frameWidth() + 1);
    place.moveCenter(rect().center());
    m_switchPopup->setGeometry(place);
    m_switchPopup->setVisible(m_switchPopup->count() > 0);
    m_switchPopup->raise();
}

// The base class filters the whole application's events, for a Ctrl+Tab of its own. This takes its place.
bool CViewArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && watched == window())
        m_switchPopup->hide();
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QMdiArea::eventFilter(watched, event);

    const auto* key = static_cast<QKeyEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Control)
        m_switchPopup->hide();
    const bool isTab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!isTab || !(key->modifiers() & Qt::ControlModifier) || !widget || widget->window() != window())
        return false;
    if (event->type() == QEvent::KeyPress) {
        ShowNextView(key->key() == Qt::Key_Tab ? 1 : -1);
        ShowSwitchPopup();
    }
    return true;
}

// There is nothing to scroll; the keys are the main frame's.
void CViewArea::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}
