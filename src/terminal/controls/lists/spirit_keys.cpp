#include "terminal/controls/lists/spirit_keys.h"

#include "terminal/workspace/commands.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>
#include <QKeyEvent>

bool IsSpiritKey(const QKeyEvent& event)
{
    if (event.text().size() != 1 || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QChar typed = event.text().front();
    return typed.unicode() < 0x80 && (typed.isLetterOrNumber() || typed == '.' || typed == '?');
}

bool ForwardKeyToActiveView(const QKeyEvent& event)
{
    CTerminalView* view = g_viewRegistry.ActiveView();
    const bool functionKey = event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F11;
    if (!view || (!IsSpiritKey(event) && !functionKey && event.key() != Qt::Key_Delete))
        return false;
    view->activateWindow();
    // A command's key runs at once; any other goes to the view as if typed there.
    const QKeyCombination key(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
    if (!g_commands.RunKey(key))
        QApplication::postEvent(view->focusProxy() ? view->focusProxy() : view, event.clone());
    return true;
}

void CKeySpiritWnd::keyPressEvent(QKeyEvent* event)
{
    if (!IsSpiritKey(*event) || !g_keyboardSpirit.run)
        return QWidget::keyPressEvent(event);
    QWidget* view = g_viewRegistry.ActiveView();
    g_keyboardSpirit.run(event->text(), view ? view : this);
}
