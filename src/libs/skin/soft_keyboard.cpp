#include "libs/skin/soft_keyboard.h"

#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr QSize kKeySize(26, 24);
constexpr MsgParam kBackspace = 8;
enum CharacterClass { AnyCharacter, DigitsOnly, LettersOnly };

class SoftKeyboard : public QFrame, public MessageReceiver {
public:
    explicit SoftKeyboard(QWidget* owner)
        : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName("softKeyboard");
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFrameShape(QFrame::StyledPanel);
        owner->installEventFilter(this);

        // The digits change places each time, so that where the user clicks tells nothing.
        QString digits = "0123456789";
        std::shuffle(digits.begin(), digits.end(), *QRandomGenerator::system());

        auto* rows = new QVBoxLayout(this);
        rows->setContentsMargins(4, 4, 4, 4);
        rows->setSpacing(2);
        AddCommand(AddRow(digits, digits), "退格", [this] { Report(kBackspace, m_field); });
        AddRow("qwertyuiop[]\\", "QWERTYUIOP{}|");
        QPushButton* shift = AddCommand(AddRow("asdfghjkl;'", "ASDFGHJKL:\""), "大写", [this] { ToggleShift(); });
        shift->setCheckable(true);
        AddCommand(AddRow("zxcvbnm,./`", "ZXCVBNM<>?~"), "确定", [this] { Report(m_field, kSoftKeyDone); });
        AddCommand(AddRow("!@#$%^&*()-", "!@#$%^&*+=_"), "关闭", [this] {
            Report(0, kSoftKeyClose);
            SoftKey_Close();
        });
        UpdateKeys();
    }

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override
    {
        if (message != UM_SOFTKEY_TARGET)
            return 0;
        m_field = wParam;
        m_class = lParam;
        UpdateKeys();
        return 1;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            SoftKey_Close(parentWidget());
        return false;
    }

private:
    struct Key {
        QPushButton* button;
        QChar plain;
        QChar shifted;
    };

    QChar CharacterOf(const Key& key) const { return m_shifted ? key.shifted : key.plain; }
    void Report(MsgParam wParam, MsgParam lParam) { PostMsg(parent(), UM_SOFTKEY_INPUT, wParam, lParam); }

    QPushButton* AddButton(QHBoxLayout* row)
    {
        auto* button = new QPushButton(this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    }

    QHBoxLayout* AddRow(const QString& plain, const QString& shifted)
    {
        auto* row = new QHBoxLayout;
        static_cast<QVBoxLayout*>(layout())->addLayout(row);
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const Key& key = m_keys.emplace_back(Key{AddButton(row), plain[i], shifted[i]});
            key.button->setFixedSize(kKeySize);
            connect(key.button, &QPushButton::clicked, this,
                    [this, key] { Report(CharacterOf(key).unicode(), m_field); });
        }
        return row;
    }

    QPushButton* AddCommand(QHBoxLayout* row, const QString& caption, auto action)
    {
        QPushButton* button = AddButton(row);
        button->setText(caption);
        button->setFixedHeight(kKeySize.height());
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, action);
        return button;
    }

    void ToggleShift()
    {
        m_shifted = !m_shifted;
        UpdateKeys();
    }

    void UpdateKeys()
    {
        for (const Key& key : m_keys) {
            const QChar character = CharacterOf(key);
            key.button->setText(character == '&' ? "&&" : QString(character));
            key.button->setEnabled(m_class == DigitsOnly ? character.isDigit()
                                                         : m_class != LettersOnly || character.isLetter());
        }
    }

    std::vector<Key> m_keys;
    MsgParam m_field = 0;
    MsgParam m_class = AnyCharacter;
    bool m_shifted = false;
};

QPointer<QWidget> g_keyboard;

QPoint PlaceOf(QSize size, const QWidget& owner, const QWidget* button)
{
    const QRect window = owner.window()->frameGeometry();
    const QRect screen = owner.screen()->availableGeometry();
    QPoint wanted(window.right() + 1, window.center().y() - size.height() / 2);
    if (button) {
        // Below the whole group of the button, or above it where the screen ends, so that the group's other buttons
        // stay in sight.
        const QWidget* group = button->isWindow() ? button : button->parentWidget();
        const QRect around(group->mapToGlobal(QPoint()), group->size());
        wanted = {button->mapToGlobal(QPoint()).x(), around.bottom() + 3};
        if (wanted.y() + size.height() > screen.bottom() + 1 && around.top() - 3 - size.height() >= screen.top())
            wanted.setY(around.top() - 3 - size.height());
    }
    return {std::max(screen.left(), std::min(wanted.x(), screen.right() + 1 - size.width())),
            std::max(screen.top(), std::min(wanted.y(), screen.bottom() + 1 - size.height()))};
}

} // namespace

QWidget* SoftKey_Switch(QWidget* owner, const QWidget* button)
{
    const bool wasOpen = g_keyboard && g_keyboard->parent() == owner;
    SoftKey_Close();
    if (wasOpen)
        return nullptr;
    g_keyboard = new SoftKeyboard(owner);
    g_keyboard->adjustSize();
    g_keyboard->move(PlaceOf(g_keyboard->size(), *owner, button));
    g_keyboard->show();
    owner->activateWindow(); // for desktops that give every new window the focus
    return g_keyboard;
}

void SoftKey_Close(const QWidget* owner)
{
    if (!g_keyboard || (owner && g_keyboard->parent() != owner))
        return;
    g_keyboard->parent()->removeEventFilter(g_keyboard);
    g_keyboard->hide();
    g_keyboard->deleteLater();
    g_keyboard.clear();
}

QWidget* SoftKey_Window()
{
    return g_keyboard;
}
