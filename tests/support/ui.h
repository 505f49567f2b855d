// Drives real windows as a user does: keys and clicks by objectName, dialogs by title, and pictures.
#pragma once

#include "support/environment.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <stdexcept>

// The visible widget of that name: within `root`, else in the modal dialog on top, else in any window. Or null.
QWidget* FindWidget(const QString& name, QWidget* root = nullptr);
// The visible window whose title contains the text or whose objectName it is. Or null.
QWidget* FindWindow(const QString& title);

// As FindWidget, but ends the test with a failure when there is none of that type.
template <typename Widget = QWidget>
Widget& Get(const QString& name, QWidget* root = nullptr)
{
    if (auto* widget = dynamic_cast<Widget*>(FindWidget(name, root)))
        return *widget;
    throw std::runtime_error("No visible widget named " + name.toStdString());
}

// Shows the window and makes it the active one, so that focus and shortcuts work.
void ShowAndActivate(QWidget& window);

void Click(const QString& name, QWidget* root = nullptr);
// Presses the visible button with that caption; blanks and the mnemonic do not count.
void ClickButton(const QString& caption, QWidget* root = nullptr);
// Focuses the input and types over its text.
void Type(const QString& name, const QString& text, QWidget* root = nullptr);
// To whatever has the focus at each key.
void TypeKeys(const QString& text);
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// Picks the combo box's first item that contains the text, as a user's choice.
void Choose(const QString& name, const QString& item, QWidget* root = nullptr);

// What the field answers when an input method asks whether it may compose into it.
bool TakesComposition(QObject& field);

// Acts on a window that a blocking call is about to open. Make it before that call; the action must close a modal
// dialog. The test fails if the window has not appeared by the time this is destroyed.
class WhenShown {
public:
    WhenShown(const QString& title, std::function<void(QWidget&)> action);
    ~WhenShown();
    Q_DISABLE_COPY_MOVE(WhenShown)

    bool Done() const { return m_done; }

private:
    QString m_title;
    QTimer m_poll;
    bool m_done = false;
};

// A key held down, as a keyboard sends it: a press now, then a repeat at each turn of the event loop, to whichever
// window has the keyboard then, until Release(). The keys take the window system's road, each at a moment of its own:
// a repeat is a release and a press at the same moment, both marked as repeats.
class HeldKey {
public:
    explicit HeldKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    ~HeldKey();
    Q_DISABLE_COPY_MOVE(HeldKey)

    void Release();
    // One repeat as a busy window system may tell it: a release and a press at the same moment, left unmarked.
    void RepeatUnmarked() const;
    // How many repeats went to the window, found as FindWindow finds it.
    int RepeatsAt(const QString& title) const;

private:
    void Send(QEvent::Type type, bool repeat, quint64 moment) const;

    Qt::Key m_key;
    Qt::KeyboardModifiers m_modifiers;
    QTimer m_repeat;
    QHash<QWidget*, int> m_repeatsAt;
};

// Paints the widget. When KQV_SCREENSHOTS names a directory, also saves the picture there as <name>.png.
// QT_SCALE_FACTOR=2 gives the picture of a dense screen.
QImage Screenshot(QWidget& widget, const QString& name);
