#include "trading/special/focus_select.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class FocusSelector : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the click that gave the focus, which would otherwise place the caret.
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, watched, [edit = static_cast<QLineEdit*>(watched)] { edit->selectAll(); });
        return false;
    }
};

} // namespace

void SelectAllOnFocus(QLineEdit& edit)
{
    edit.installEventFilter(new FocusSelector(&edit));
}
