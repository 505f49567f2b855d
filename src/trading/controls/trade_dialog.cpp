#include "trading/controls/trade_dialog.h"

#include "libs/skin/color_label.h"
#include "libs/skin/soft_keyboard.h"
#include "trading/controls/safe_edit.h"
#include "trading/controls/trade_look.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QWindow>

namespace {

constexpr int kMargin = 14;
constexpr int kSpacing = 10;

class FieldChain : public QObject {
public:
    FieldChain(const std::vector<QWidget*>& fields, std::function<void()> submit, const QList<Qt::Key>& furtherKeys)
        : QObject(fields.front()), m_fields(fields), m_submit(std::move(submit)), m_furtherKeys(furtherKeys)
    {
        for (QWidget* field : fields)
            field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* field, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && OnKey(field, *static_cast<QKeyEvent*>(event));
    }

private:
    bool OnKey(const QObject* field, const QKeyEvent& event)
    {
        // Shift+Tab goes back along the chain, which the window's own order of fields may not follow: in the
        // terminal's trading bar it would leave the page for the chart.
        if (event.key() == Qt::Key_Backtab) {
            QWidget* previous = Neighbour(field, -1);
            if (previous)
                previous->setFocus(Qt::BacktabFocusReason);
            return previous != nullptr; // from the first field, Qt's own order goes on
        }
        if (event.modifiers() & ~Qt::KeypadModifier)
            return false;
        const auto key = Qt::Key(event.key());
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        const bool moves = enter || key == Qt::Key_Down || key == Qt::Key_Up;
        const bool submits = enter || m_furtherKeys.contains(key);
        if (!moves && !submits)
            return false;
        const std::function<void()> submit = m_submit; // it may destroy the fields, and this with them
        if (QWidget* next = Neighbour(field, key == Qt::Key_Up ? -1 : 1))
            next->setFocus(Qt::TabFocusReason);
        else if (submits && !event.isAutoRepeat())
            submit();
        return true;
    }

    QWidget* Neighbour(const QObject* field, int direction) const
    {
        const ptrdiff_t from = std::ranges::find(m_fields, field) - m_fields.begin();
        for (ptrdiff_t i = from + direction; i >= 0 && i < std::ssize(m_fields); i += direction)
            if (m_fields[i]->isVisible() && m_fields[i]->isEnabled())
                return m_fields[i];
        return nullptr;
    }

    std::vector<QWidget*> m_fields;
    std::function<void()> m_submit;
    QList<Qt::Key> m_furtherKeys;
};

} // namespace

bool AskUser(QWidget* asker, const trade_message& question)
{
    const QPointer alive(asker);
    const Button choice = TradeMessageBox(question);
    return alive && (choice == Button::Ok || choice == Button::Yes);
}

void RefuseInput(QWidget* input, const QString& reason, PromptIcon icon)
{
    input->setFocus();
    const QPointer field(input);
    TradeMessageBox(reason, icon);
    // The box had the keys; what is typed next goes to the field again, whichever window the desktop activated.
    if (field && field->isVisible()) {
        field->window()->activateWindow();
        field->setFocus(Qt::OtherFocusReason);
    }
}

void ChainFields(const std::vector<QWidget*>& fields, std::function<void()> submit,
                 const QList<Qt::Key>& furtherSubmitKeys)
{
    new FieldChain(fields, std::move(submit), furtherSubmitKeys);
}

CTradeDialog::CTradeDialog(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    ApplyTradeColors(*this);
}

MsgResult CTradeDialog::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message == UM_SOFTKEY_INPUT)
        m_softKeys.OnInput(wParam, lParam);
    return 0;
}

CTradeButton* CTradeDialog::MakeButton(const QString& text, const QString& name, std::function<void()> action)
{
    CTradeButton* button = MakeTradeButton(text, name, this, std::move(action));
    button->setParent(this);
    button->setAutoDefault(false);
    return button;
}

CTradeButton* CTradeDialog::MakeOkButton(const QString& text)
{
    CTradeButton* button = MakeButton(text, "ok", [this] { accept(); });
    button->setDefault(true);
    return button;
}

CTradeButton* CTradeDialog::MakeCancelButton(const QString& text)
{
    return MakeButton(text, "cancel", [this] { reject(); });
}

CTradeButton* CTradeDialog::MakeKeyboardButton()
{
    return MakeButton("密码键盘", "keyboard", [this] { m_softKeys.Switch(); });
}

CSafeEdit* CTradeDialog::MakeSafeEdit(const QString& name)
{
    auto* edit = new CSafeEdit(this);
    edit->setObjectName(name);
    m_softKeys.Add(edit);
    return edit;
}

CColorLabel* CTradeDialog::MakeStatusLine(const QString& text)
{
    auto* line = new CColorLabel(text, this);
    line->setObjectName("status");
    line->SetTextColor(Qt::blue);
    return line;
}

QBoxLayout* CTradeDialog::MakeButtonRow(const QWidgetList& left, const QWidgetList& right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    for (QWidget* widget : left)
        row->addWidget(widget);
    row->addStretch();
    for (QWidget* widget : right)
        row->addWidget(widget);
    return row;
}

QBoxLayout* CTradeDialog::MakeColumn()
{
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSpacing);
    return column;
}

void CTradeDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_activeBefore = std::exchange(g_activeTradeWnd, this);
}

// Some window managers report a frameless window at the corner of the screen once it is mapped, where it is not,
// and the menus, lists and boxes over it would open there. The widget still knows its place: the window is told it
// again when it first becomes active.
void CTradeDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    QWindow* window = windowHandle();
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && window &&
        windowFlags().testFlag(Qt::FramelessWindowHint) && window->position() != pos())
        window->setPosition(pos());
}

void CTradeDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (g_activeTradeWnd == this)
        g_activeTradeWnd = m_activeBefore;
}

void CTradeDialog::paintEvent(QPaintEvent*)
{
    PaintTradeBackground(*this);
}

// By hand: on X11, startSystemMove makes the window jump by its own position.
void CTradeDialog::mousePressEvent(QMouseEvent* event)
{
    if (m_draggable && event->button() == Qt::LeftButton)
        m_grip = event->globalPosition().toPoint() - pos();
}

void CTradeDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grip)
        move(event->globalPosition().toPoint() - *m_grip);
}

void CTradeDialog::mouseReleaseEvent(QMouseEvent*)
{
    m_grip.reset();
}
