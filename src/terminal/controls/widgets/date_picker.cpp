#include "terminal/controls/widgets/date_picker.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTimer>

namespace {

// The popup is Qt's, made at the first press and kept; making it sooner would leave its keys without a focus.
class DateOnEscape : public QObject {
public:
    explicit DateOnEscape(QDateEdit* picker) : QObject(picker), m_picker(picker) { picker->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_picker && event->type() == QEvent::MouseButtonPress) {
            m_opened = m_picker->date();
            QTimer::singleShot(0, this, &DateOnEscape::WatchPopup);
        } else if (watched != m_picker && event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_picker->setDate(m_opened);
        }
        return false;
    }

private:
    // The calendar's keys go on to the popup window when the calendar leaves them.
    void WatchPopup()
    {
        if (const auto* calendar = m_picker->findChild<QCalendarWidget*>(); calendar && !m_popup) {
            m_popup = calendar->window();
            m_popup->installEventFilter(this);
        }
    }

    QDateEdit* m_picker;
    QObject* m_popup = nullptr;
    QDate m_opened;
};

} // namespace

void RestoreDateOnEscape(QDateEdit* picker)
{
    new DateOnEscape(picker);
}
