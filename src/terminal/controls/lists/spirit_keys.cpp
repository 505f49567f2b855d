#include "terminal/controls/lists/spirit_keys.h"

#include "terminal/workspace/view_registry.h"

#include <QKeyEvent>

bool IsSpiritKey(const QKeyEvent& event)
{
    if (event.text().size() != 1 || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QChar typed = event.text().front();
    return typed.unicode() < 0x80 && (typed.isLetterOrNumber() || typed == '.' || typed == '?');
}

void CKeySpiritWnd::keyPressEvent(QKeyEvent* event)
{
    if (!IsSpiritKey(*event) || !g_keyboardSpirit.run)
        return QWidget::keyPressEvent(event);
    QWidget* view = g_viewRegistry.ActiveView();
    g_keyboardSpirit.run(event->text(), view ? view : this);
}
