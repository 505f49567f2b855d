#include "support/ui.h"

#include "platform/paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace {

QWidget* FindVisible(QWidget* root, const std::function<bool(QWidget*)>& wanted)
{
    if (!root)
        root = QApplication::activeModalWidget();
    for (QWidget* window : root ? QWidgetList{root} : QApplication::topLevelWidgets())
        for (QWidget* widget : QWidgetList{window} + window->findChildren<QWidget*>())
            if (widget->isVisible() && wanted(widget))
                return widget;
    return nullptr;
}

QWidget& KeyTarget()
{
    for (QWidget* widget : {QApplication::activePopupWidget(), QApplication::focusWidget(),
                            QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (widget)
            return *widget;
    throw std::runtime_error("No window has the focus");
}

void ClickOn(QWidget& widget)
{
    EXPECT_TRUE(widget.isEnabled()) << "Clicked a disabled widget: " << widget.objectName();
    // Check boxes and radio buttons may be wider than the part that takes a click.
    const bool hasIndicator = widget.inherits("QCheckBox") || widget.inherits("QRadioButton");
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(hasIndicator ? 6 : widget.width() / 2, widget.height() / 2));
}

void TypeCharacter(QWidget& widget, QChar character)
{
    if (character.unicode() < 0x80)
        QTest::keyClick(&widget, character.toLatin1());
    else
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(character), {});
}

QString Plain(QString caption)
{
    static const QRegularExpression decoration(R"(\(&.\)|[&\s])");
    return caption.remove(decoration);
}

} // namespace

QWidget* FindWidget(const QString& name, QWidget* root)
{
    return FindVisible(root, [&](QWidget* widget) { return widget->objectName() == name; });
}

QWidget* FindWindow(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (window->windowTitle().contains(title) || window->objectName() == title))
            return window;
    return nullptr;
}

void ShowAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(Eventually([&] { return window.isActiveWindow(); }));
}

void Click(const QString& name, QWidget* root)
{
    ClickOn(Get(name, root));
}

void ClickButton(const QString& caption, QWidget* root)
{
    QWidget* button = FindVisible(root, [&](QWidget* widget) {
        const auto* candidate = qobject_cast<QAbstractButton*>(widget);
        return candidate && Plain(candidate->text()) == Plain(caption);
    });
    if (!button)
        throw std::runtime_error("No visible button " + caption.toStdString());
    ClickOn(*button);
}

void Type(const QString& name, const QString& text, QWidget* root)
{
    QWidget& input = Get(name, root);
    input.setFocus();
    QTest::keyClick(&input, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(&input, Qt::Key_Backspace);
    for (const QChar character : text)
        TypeCharacter(input, character);
}

void TypeKeys(const QString& text)
{
    for (const QChar character : text) {
        TypeCharacter(KeyTarget(), character);
        DeliverEvents();
    }
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&KeyTarget(), key, modifiers);
}

void Choose(const QString& name, const QString& item, QWidget* root)
{
    auto& combo = Get<QComboBox>(name, root);
    const int index = combo.findText(item, Qt::MatchContains);
    ASSERT_GE(index, 0) << name << " has no item " << item;
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

WhenShown::WhenShown(const QString& title, std::function<void(QWidget&)> action) : m_title(title)
{
    m_poll.callOnTimeout([this, action = std::move(action)] {
        QWidget* window = FindWindow(m_title);
        if (!window)
            return;
        m_poll.stop();
        window->activateWindow();
        QCoreApplication::processEvents();
        try {
            action(*window);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            window->close();
        }
        m_done = true;
    });
    m_poll.start(2);
}

WhenShown::~WhenShown()
{
    EXPECT_TRUE(m_done) << "The window never appeared: " << m_title;
}

namespace {

// The window system's clock, in milliseconds: far from what Qt counts, and never the same for two presses.
quint64 NextMoment()
{
    static quint64 moment = quint64(1) << 40;
    return moment += 10;
}

} // namespace

HeldKey::HeldKey(Qt::Key key, Qt::KeyboardModifiers modifiers) : m_key(key), m_modifiers(modifiers)
{
    Send(QEvent::KeyPress, false, NextMoment());
    m_repeat.callOnTimeout([this] {
        if (!QGuiApplication::focusWindow())
            return;
        ++m_repeatsAt[QApplication::activeWindow()];
        const quint64 moment = NextMoment();
        Send(QEvent::KeyRelease, true, moment);
        Send(QEvent::KeyPress, true, moment);
    });
    m_repeat.start(1);
}

HeldKey::~HeldKey()
{
    Release();
}

void HeldKey::Release()
{
    if (!m_repeat.isActive())
        return;
    m_repeat.stop();
    Send(QEvent::KeyRelease, false, NextMoment());
}

void HeldKey::RepeatUnmarked() const
{
    const quint64 moment = NextMoment();
    Send(QEvent::KeyRelease, false, moment);
    Send(QEvent::KeyPress, false, moment);
}

int HeldKey::RepeatsAt(const QString& title) const
{
    const QWidget* window = FindWindow(title);
    return window ? m_repeatsAt.value(const_cast<QWidget*>(window)) : 0;
}

// As the window system delivers a key: a press asks the shortcuts first, then goes to the window with the keyboard.
void HeldKey::Send(QEvent::Type type, bool repeat, quint64 moment) const
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return;
    const QString text = m_key == Qt::Key_Return || m_key == Qt::Key_Enter ? "\r" : QString();
    QObject* focus = window->focusObject() ? window->focusObject() : window;
    if (type == QEvent::KeyPress &&
        qt_sendShortcutOverrideEvent(focus, ulong(moment), m_key, m_modifiers, text, repeat))
        return;
    QKeyEvent event(type, m_key, m_modifiers, text, repeat);
    event.setTimestamp(moment);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
}

QImage Screenshot(QWidget& widget, const QString& name)
{
    DeliverEvents();
    QImage picture = widget.grab().toImage();
    if (const QString directory = qEnvironmentVariable("KQV_SCREENSHOTS"); !directory.isEmpty()) {
        EnsureDirectory(directory);
        picture.save(JoinPath(directory, name + ".png"));
    }
    return picture;
}

bool TakesComposition(QObject& field)
{
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
    QCoreApplication::sendEvent(&field, &query);
    const bool latinOnly = query.value(Qt::ImHints).toInt() & Qt::ImhLatinOnly;
    return query.value(Qt::ImEnabled).toBool() || !latinOnly;
}
