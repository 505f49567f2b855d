#include "platform/held_keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace {

constexpr const char* kGuardName = "heldKeyGuard";

// Keys that only change what others mean, and keys that cannot be told apart, never act by themselves.
bool IsGuarded(int key)
{
    switch (key) {
    case 0:
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch: return false;
    default: return true;
    }
}

// A key event reaches the window first and then the widget with the focus, through the application's filters at
// each step. The programs' own filters act on keys at the widgets, so the keys are judged at the window, before
// any of them; a shortcut's question goes to the widget before the window sees the key.
class HeldKeyGuard : public QObject {
public:
    explicit HeldKeyGuard(QObject* parent) : QObject(parent) { setObjectName(kGuardName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show: NoteArrival(*watched); break;
        case QEvent::FocusIn:
            // Tab and the arrows go from field to field of the same window: that is what they are held for.
            if (const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
                NoteArrival(*watched);
            break;
        case QEvent::ApplicationStateChange:
            // A key held while another program takes the keyboard is released there, unseen.
            if (QGuiApplication::applicationState() != Qt::ApplicationActive)
                ForgetAll();
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return OnKey(*watched, *static_cast<QKeyEvent*>(event));
        default: break;
        }
        return false;
    }

private:
    struct press {
        quint64 timestamp;
        quint64 arrivalsBefore;
        QPointer<QWindow> window;
        // A release that may yet turn out to be half of a repeat.
        std::optional<quint64> releasedAt;
    };

    struct target {
        QWindow* window = nullptr;
        QWidget* widget = nullptr;
    };

    static target TargetOf(QObject& receiver)
    {
        if (receiver.isWidgetType()) {
            auto& widget = static_cast<QWidget&>(receiver);
            return {widget.window()->windowHandle(), &widget};
        }
        auto* window = qobject_cast<QWindow*>(&receiver);
        return {window, window ? qobject_cast<QWidget*>(window->focusObject()) : nullptr};
    }

    bool OnKey(QObject& receiver, QKeyEvent& key)
    {
        const bool question = key.type() == QEvent::ShortcutOverride;
        if (!IsGuarded(key.key()) || (!question && !key.spontaneous()))
            return false;
        const quint64 time = key.timestamp();
        ForgetEndedHolds(time);
        const target to = TargetOf(receiver);
        const bool release = key.type() == QEvent::KeyRelease;
        const auto held = m_held.find(key.key());
        // A busy window system tells some repeats as a release and a press, unmarked but at the very same moment; a
        // hand never presses a key again within the moment that it let go of it.
        const bool unmarked = !key.isAutoRepeat() && !release && time != 0 && m_lastRelease.value(key.key()) == time;
        const bool repeat = key.isAutoRepeat() || unmarked;
        if (unmarked && held != m_held.end())
            held->releasedAt.reset(); // the key is held still
        if (!release && !repeat) {
            // The shortcut's question, the window and the widget each see the same press, with its time.
            if (to.window && (held == m_held.end() || held->releasedAt || held->timestamp != time))
                m_held.insert(key.key(), {time, m_lastArrival, to.window, {}});
            return false;
        }
        const bool judged = question || !receiver.isWidgetType();
        const bool acts = !judged || (held != m_held.end() && ActsOn(*held, to));
        if (release && !key.isAutoRepeat() && time != 0)
            m_lastRelease.insert(key.key(), time);
        if (release && !key.isAutoRepeat() && held != m_held.end()) {
            // Keys sent without a moment cannot be repeats.
            if (time == 0)
                Forget(key.key());
            else
                held->releasedAt = time;
        }
        if (acts && unmarked && !judged)
            return false;
        if (acts && unmarked && !question)
            return SendMarked(receiver, key);
        if (acts)
            return false;
        key.accept(); // a question answered so keeps every shortcut from running
        return true;
    }

    // The window gets the repeat as what it is, so that the widgets that ignore repeats (a button that Space presses,
    // a field whose Enter sends) ignore it too.
    static bool SendMarked(QObject& window, QKeyEvent& key)
    {
        QKeyEvent marked(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                         key.nativeModifiers(), key.text(), true, key.count());
        marked.setTimestamp(key.timestamp());
        QCoreApplication::sendEvent(&window, &marked);
        key.setAccepted(marked.isAccepted());
        return true;
    }

    // A release is the end of its hold once a key event of another moment comes.
    void ForgetEndedHolds(quint64 time)
    {
        m_held.removeIf([time](const auto& held) { return held->releasedAt && *held->releasedAt != time; });
        if (m_held.isEmpty())
            m_arrivals.clear();
    }

    bool ActsOn(const press& pressed, const target& to) const
    {
        // A pop-up (a completion, a menu, a list to pick from) opens under the keys being typed and hands them on.
        if (to.window && to.window->type() == Qt::Popup)
            return true;
        if (!to.window || to.window != pressed.window)
            return false;
        for (const QWidget* widget = to.widget; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
            if (m_arrivals.value(widget) > pressed.arrivalsBefore)
                return false;
        return true;
    }

    void NoteArrival(const QObject& widget)
    {
        if (!m_held.isEmpty() && widget.isWidgetType())
            m_arrivals.insert(&widget, ++m_lastArrival);
    }

    void Forget(int key)
    {
        m_held.remove(key);
        if (m_held.isEmpty())
            m_arrivals.clear();
    }

    void ForgetAll()
    {
        m_held.clear();
        m_arrivals.clear();
    }

    QHash<int, press> m_held;
    // Kept when the holds are forgotten: a repeat told as a release and a press is one still, even without its hold.
    QHash<int, quint64> m_lastRelease;
    // What appeared or took the focus while a key was held, each with its number in the order of arrival.
    QHash<const QObject*, quint64> m_arrivals;
    quint64 m_lastArrival = 0;
};

} // namespace

void GuardHeldKeys()
{
    if (!qApp->findChild<QObject*>(kGuardName, Qt::FindDirectChildrenOnly))
        qApp->installEventFilter(new HeldKeyGuard(qApp));
}
