#include "libs/skin/button_space.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

constexpr Qt::KeyboardModifiers kSpaceModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier;

// A button takes Space at the press and clicks at the release, whatever modifiers either carries. The press with a
// modifier never reaches it, nor the release that ends that press, which comes without the modifier where the user
// lets go of Ctrl first; a modifier at the release of a plain press lets the button up unclicked.
class ModifiedSpaceFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (!button || key.key() != Qt::Key_Space)
            return false;
        const bool modified = key.modifiers() & kSpaceModifiers;
        if (type == QEvent::KeyPress) {
            if (modified)
                m_swallowed = button;
            return modified;
        }
        const bool swallowed = m_swallowed == button;
        if (!key.isAutoRepeat())
            m_swallowed.clear();
        if (!swallowed && !modified)
            return false;
        if (button->isDown())
            button->setDown(false);
        return true;
    }

private:
    QPointer<QAbstractButton> m_swallowed;
};

} // namespace

void KeepModifiedSpaceFromButtons()
{
    qApp->installEventFilter(new ModifiedSpaceFilter(qApp));
}
