#include "terminal/controls/widgets/date_picker.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace {

// Watches the popup window, to which the calendar's keys go on when the calendar leaves them.
class DateOnEscape : public QObject {
public:
    explicit DateOnEscape(QDateEdit* picker) : QObject(picker), m_picker(picker) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_opened = m_picker->date();
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_picker->setDate(m_opened);
        return false;
    }

private:
    QDateEdit* m_picker;
    QDate m_opened;
};

} // namespace

void RestoreDateOnEscape(QDateEdit* picker)
{
    picker->calendarWidget()->window()->installEventFilter(new DateOnEscape(picker));
}
