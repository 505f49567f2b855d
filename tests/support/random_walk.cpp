#include "support/random_walk.h"

#include "platform/clock.h"
#include "support/environment.h"
#include "support/prompt_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// The keys that any focused widget knows.
const std::vector<QKeySequence> kWidgetKeys = {
    Qt::Key_Up,     Qt::Key_Down,      Qt::Key_Left,   Qt::Key_Right,  Qt::Key_PageUp,   Qt::Key_PageDown,
    Qt::Key_Home,   Qt::Key_End,       Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab,      Qt::Key_Backtab,
    Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space,  Qt::Key_0,      Qt::Key_1,        Qt::Key_6,
    Qt::Key_Period, Qt::Key_A,         Qt::Key_Plus,   Qt::Key_Minus,  Qt::Key_Asterisk, Qt::Key_Insert};

// A step that fiddles with these could leave the test's directory or reach a printer.
bool IsLeftAlone(const QWidget& dialog)
{
    return dialog.inherits("QFileDialog") || dialog.inherits("QPrintDialog") || dialog.inherits("QPageSetupDialog") ||
           dialog.inherits("QPrintPreviewDialog") || dialog.inherits("QColorDialog") || dialog.inherits("QFontDialog");
}

template <typename Widget>
std::vector<Widget*> VisibleIn(QWidget& root)
{
    std::vector<Widget*> found;
    for (Widget* widget : root.findChildren<Widget*>())
        if (widget->isVisible() && widget->isEnabled())
            found.push_back(widget);
    return found;
}

QString Describe(const QWidget& widget)
{
    return QString(widget.metaObject()->className()) + ' ' + widget.objectName() + " in " +
           widget.window()->windowTitle();
}

bool IsAffirmative(Button button)
{
    return button == Button::Ok || button == Button::Yes || button == Button::Retry;
}

std::vector<Button> ButtonsOf(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return {Button::Ok};
    case PromptButtons::OkCancel: return {Button::Ok, Button::Cancel};
    case PromptButtons::YesNo: return {Button::Yes, Button::No};
    case PromptButtons::YesNoCancel: return {Button::Yes, Button::No, Button::Cancel};
    case PromptButtons::RetryCancel: return {Button::Retry, Button::Cancel};
    }
    return {Button::Ok};
}

} // namespace

RandomWalk::RandomWalk(uint32_t seed, QWidget& main) : m_random(seed), m_main(&main), m_keys(kWidgetKeys)
{
    SetPromptHandler([this](const Prompt& prompt) { return Reply(prompt); });
    // Posted, so that the timer is free to deal with a dialog that the answer opens in turn.
    m_dialogTimer.callOnTimeout([this] {
        if (!m_answering && (QApplication::activePopupWidget() || QApplication::activeModalWidget())) {
            m_answering = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_answering = false;
                    AnswerDialog();
                },
                Qt::QueuedConnection);
        }
    });
    m_dialogTimer.start(1);
    qApp->installEventFilter(this);
}

RandomWalk::~RandomWalk()
{
    qApp->removeEventFilter(this);
    StartPromptScript();
}

bool RandomWalk::Tracing()
{
    static const bool tracing = qEnvironmentVariableIsSet("KQV_WALK_TRACE");
    return tracing;
}

void RandomWalk::Trace(const QString& step)
{
    if (Tracing())
        qInfo().noquote() << step;
}

void RandomWalk::AddKeys(const std::vector<QKeySequence>& keys)
{
    m_keys.insert(m_keys.end(), keys.begin(), keys.end());
}

void RandomWalk::Run(int steps)
{
    for (int i = 0; i < steps && !testing::Test::HasFatalFailure(); ++i) {
        if (m_weather)
            m_weather();
        // As a user clicks the window again once another has gone.
        if (!QApplication::activeWindow() && m_main && m_main->isVisible()) {
            m_main->activateWindow();
            DeliverEvents();
        }
        m_events = 0;
        m_stepTime.start();
        m_inStep = true;
        Step();
        Settle({}, kSettleTurns);
        m_inStep = false;
        ++m_steps;
    }
}

bool RandomWalk::eventFilter(QObject*, QEvent*)
{
    if (!m_inStep)
        return false;
    if (++m_events % kEventsPerSecond == 0)
        Clock::Advance(std::chrono::seconds(1));
    // A step that never returns cannot be failed from inside; the seed and step say where to look.
    if (m_events > kEventsPerStep && m_stepTime.elapsed() >= m_realTimeWaits.count())
        qFatal("The walk hangs at step %d", m_steps);
    return false;
}

void RandomWalk::Step()
{
    switch (Pick(m_command ? 6 : 3)) {
    case 0: return PressKey();
    case 1: return ClickSomewhere();
    case 2: return Chance(0.3) ? Resize() : PressKey();
    default: return m_command();
    }
}

void RandomWalk::PressKey()
{
    const QKeySequence key = m_keys[Pick(int(m_keys.size()))];
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow() ? QApplication::activeWindow() : m_main.data();
    if (!target)
        return;
    Trace("key " + key.toString() + " to " + Describe(*target));
    QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
}

void RandomWalk::ClickSomewhere()
{
    QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow() : m_main.data();
    if (!window)
        return;
    std::vector<QWidget*> widgets = VisibleIn<QWidget>(*window);
    widgets.push_back(window);
    QWidget* widget = widgets[Pick(int(widgets.size()))];
    const QPoint point(Pick(std::max(1, widget->width())), Pick(std::max(1, widget->height())));
    const int manner = Pick(10);
    Trace(QString("click %1 at %2,%3 of %4").arg(manner).arg(point.x()).arg(point.y()).arg(Describe(*widget)));
    if (manner < 7)
        QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    else if (manner < 9)
        QTest::mouseClick(widget, Qt::RightButton, {}, point);
    else
        QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
}

void RandomWalk::Resize()
{
    Trace("resize");
    if (m_main)
        m_main->resize(std::uniform_int_distribution(640, 1920)(m_random),
                       std::uniform_int_distribution(400, 1080)(m_random));
}

// Every dialog and menu that a step opens is dealt with here, so that the step returns.
void RandomWalk::AnswerDialog()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        auto* menu = qobject_cast<QMenu*>(popup);
        const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>{};
        QAction* action = actions.isEmpty() ? nullptr : actions[Pick(int(actions.size()))];
        if (action && !action->menu() && action->isEnabled() && !action->isSeparator() && Chance(0.5))
            action->trigger();
        popup->close();
        return;
    }
    const QPointer<QWidget> dialog = QApplication::activeModalWidget();
    if (!dialog || dialog == m_main)
        return;
    // Nothing may be thrown through the event loop; a rule that finds its widgets gone leaves it to the seed.
    try {
        if (m_dialogRule && m_dialogRule(*dialog))
            return;
    } catch (const std::exception& error) {
        Trace(QString("rule failed: ") + error.what());
        return;
    }
    ++m_dialogs;
    Trace("dialog " + Describe(*dialog));
    if (IsLeftAlone(*dialog) || Chance(0.15)) {
        dialog->close();
        return;
    }
    if (const auto edits = VisibleIn<QLineEdit>(*dialog); !edits.empty() && Chance(0.3)) {
        QLineEdit* edit = edits[Pick(int(edits.size()))];
        edit->setFocus();
        QTest::keyClicks(edit, QString::number(Pick(1000)));
        return;
    }
    const auto buttons = VisibleIn<QAbstractButton>(*dialog);
    if (buttons.empty())
        return dialog->close(), void();
    QAbstractButton* button = buttons[Pick(int(buttons.size()))];
    // A program's own message box goes past the prompt handler; what its button accepted is kept all the same.
    static const QStringList kAffirmative = {"确定", "是", "重试", "确定(&O)", "是(&Y)"};
    if (kAffirmative.contains(button->text())) {
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty()) // an icon's
                texts << label->text();
        Accept(dialog->windowTitle(), texts.join("\r\n"), Button::Ok);
    }
    Trace("button " + button->text() + " of " + dialog->windowTitle());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

Button RandomWalk::Reply(const Prompt& prompt)
{
    ++m_prompts;
    Trace("prompt " + prompt.title + ": " + QString(prompt.text).replace("\r\n", " / "));
    const std::vector<Button> buttons = ButtonsOf(prompt.buttons);
    Button button = buttons[Pick(int(buttons.size()))];
    if (m_rule)
        button = m_rule(prompt).value_or(button);
    if (IsAffirmative(button))
        Accept(prompt.title, prompt.text, button);
    return button;
}

void RandomWalk::Accept(const QString& title, const QString& text, Button button)
{
    Trace("accepted " + title + ": " + QString(text).replace("\r\n", " / ").replace('\n', " / "));
    m_accepted.push_back({title, text, button});
    if (m_confirmedAlso)
        std::ranges::move(m_confirmedAlso(text), std::back_inserter(m_accepted));
}

void RandomWalk::Settle(const std::function<bool()>& done, int turns)
{
    // The dialog timer wakes each turn, so a turn never waits long for the line.
    for (int turn = 0; turn < turns && !(done && done()); ++turn) {
        Clock::Advance(kTimePerTurn);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        DeliverEvents();
    }
}
