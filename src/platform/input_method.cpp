#include "platform/input_method.h"

#include "platform/gbk.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

constexpr Qt::InputMethodHints kLatinHints = Qt::ImhLatinOnly | Qt::ImhNoPredictiveText | Qt::ImhPreferLatin;

// A line edit answers ImEnabled from its own state and ignores WA_InputMethodEnabled, so the answer is
// corrected on its way out. The input method asks again whenever the focus moves.
class ImeOffFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::InputMethodQuery)
            return false;
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        watched->event(query);
        if (query->queries() & Qt::ImEnabled)
            query->setValue(Qt::ImEnabled, false);
        if (query->queries() & Qt::ImHints)
            query->setValue(Qt::ImHints, int(kLatinHints));
        return true;
    }
};

// Qt places the input item when the field itself moves or takes the focus, but not when a parent moves it along,
// as a layout does that runs after the focus was given.
class CursorFollower : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            QWidget* focus = QApplication::focusWidget();
            auto* moved = qobject_cast<QWidget*>(watched);
            if (focus && moved && moved != focus && moved->isAncestorOf(focus))
                PlaceInputItem(*focus);
        }
        return false;
    }

private:
    static void PlaceInputItem(QWidget& focus)
    {
        QInputMethod* inputMethod = QGuiApplication::inputMethod();
        const QPoint offset = focus.mapTo(focus.window(), QPoint());
        inputMethod->setInputItemTransform(QTransform::fromTranslate(offset.x(), offset.y()));
        inputMethod->setInputItemRectangle(focus.rect());
        inputMethod->update(Qt::ImCursorRectangle | Qt::ImInputItemClipRectangle);
    }
};

class GbkWidthLimit : public QValidator {
public:
    GbkWidthLimit(int width, QObject* parent) : QValidator(parent), m_width(width) {}

    State validate(QString& text, int&) const override { return GbkWidth(text) <= m_width ? Acceptable : Invalid; }

private:
    int m_width;
};

} // namespace

void SwitchImeOff(QWidget& input)
{
    // A spin box or an editable combo box hands the input method over to its own line edit.
    if (qobject_cast<QAbstractSpinBox*>(&input) || qobject_cast<QComboBox*>(&input)) {
        for (QLineEdit* inner : input.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            SwitchImeOff(*inner);
    }
    // One filter serves every field; installing it twice on one field leaves it there once.
    static QPointer<ImeOffFilter> filter;
    if (filter.isNull())
        filter = new ImeOffFilter(QCoreApplication::instance());
    input.installEventFilter(filter);
    input.setAttribute(Qt::WA_InputMethodEnabled, false);
    input.setInputMethodHints(kLatinHints);
    if (input.hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

void LimitGbkWidth(QLineEdit& edit, int width)
{
    edit.setValidator(new GbkWidthLimit(width, &edit));
}

void FollowInputCursor()
{
    static QPointer<CursorFollower> follower;
    if (follower.isNull())
        QCoreApplication::instance()->installEventFilter(follower = new CursorFollower(QCoreApplication::instance()));
}
