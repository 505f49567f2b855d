// What the trading window does with the host's keys and clicks before their receivers get them.

#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/window/folders/folder_pane.h"
#include "trading/window/page_area.h"
#include "trading/window/trade_main_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int kVirtualKeyF1 = 0x70;

// An event that its receiver ignores comes by again for each of its parents.
bool IsFirstReceiver(const QWidget& receiver)
{
    const QWidget* focus = receiver.window()->focusWidget();
    return !focus || focus == &receiver || !receiver.isAncestorOf(focus);
}

bool IsFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F12;
}

// A quote may be asked for at any moment, and must not cost the price or quantity that is being typed a digit.
bool IsTyping(const QWidget& receiver, const QKeyEvent& key)
{
    const bool submits = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // An editable list hands the keys to its line itself.
    const auto* list = qobject_cast<const QComboBox*>(&receiver);
    const bool takesText = qobject_cast<const QLineEdit*>(&receiver) || (list && list->isEditable());
    return takesText && !submits && !IsFunctionKey(key.key()) && !g_batchRunning;
}

} // namespace

bool CTradeMainDlg::PreTranslateMessage(QObject& receiver, QEvent& event)
{
    const QEvent::Type type = event.type();
    const bool isKey = type == QEvent::KeyPress;
    const bool isClick = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    if (!m_workArea || !receiver.isWidgetType() || (!isKey && !isClick && type != QEvent::ContextMenu))
        return false;
    RestartIdleTimers();

    // Dialogs and menus are windows of their own, and stay usable: a batch may be waiting for a confirmation.
    const auto& widget = static_cast<const QWidget&>(receiver);
    if (widget.window() != window() || !isVisible())
        return false;
    m_pages->TakeAnswers();

    bool taken = false;
    if (isKey)
        taken = IsFirstReceiver(widget) && OnKey(widget, static_cast<const QKeyEvent&>(event));
    else if (m_workArea->isAncestorOf(&widget) && !m_titleBar->IsExitButton(&widget))
        taken = !LogBusyClick(isClick ? type : QEvent::MouseButtonPress);
    if (taken)
        event.accept();
    return taken;
}

bool CTradeMainDlg::OnKey(const QWidget& receiver, const QKeyEvent& key)
{
    if (!g_tradingLocked)
        for (const QChar character : key.text())
            m_hiddenKeys.OnTyped(character);

    if (g_shellMode && !g_tradingLocked && IsRequestBusy())
        return !IsTyping(receiver, key);
    if (g_shellMode ? OnShellKey(key.key()) : OnHostKey(key))
        return true;

    if (key.key() == Qt::Key_F7)
        NotifyHost(HOST_F7_KEY);
    else if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F11)
        NotifyHost(HOST_FUNCTION_KEY, {.extra = kVirtualKeyF1 + (key.key() - Qt::Key_F1)});
    else
        return false;
    return true;
}

bool CTradeMainDlg::OnShellKey(int key)
{
    if (g_tradingLocked || CurrentSession().security.IsRestricted())
        return false;
    switch (key) {
    case Qt::Key_F1: OpenPage(PageId::Buy, "买入"); return true;
    case Qt::Key_F2: OpenPage(PageId::Sell, "卖出"); return true;
    case Qt::Key_F3: OpenPage(kCancelListPage, "委托撤单"); return true;
    case Qt::Key_F10: OpenPage(m_folders->QueryOf(int(StructId::TodayTrades)), "当日成交"); return true;
    default: return false;
    }
}

bool CTradeMainDlg::OnHostKey(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_1 && key.modifiers() & Qt::ControlModifier && g_hostEventFn)
        NotifyHostHidden();
    else if (key.key() == Qt::Key_F12)
        HideTradingArea();
    else
        return false;
    return true;
}
