#include "terminal/app/frame/desktop_presence.h"

#include "terminal/app/app_commands.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/frame_events.h"

#include <QApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

namespace {

// As user.ini has them. Letters and digits are their own codes.
constexpr int kVirtualF1 = 0x70;
constexpr int kFunctionKeyCount = 12;
constexpr std::pair<int, Qt::KeyboardModifier> kModifierBits[] = {
    {1, Qt::ShiftModifier}, {2, Qt::ControlModifier}, {4, Qt::AltModifier}};

} // namespace

QKeyCombination HidingKey()
{
    Qt::KeyboardModifiers modifiers;
    for (const auto& [bit, modifier] : kModifierBits)
        modifiers.setFlag(modifier, g_settings.hotKeyComboKey & bit);
    const int code = g_settings.hotKeyVirtKey;
    return QKeyCombination(modifiers, Qt::Key(code >= kVirtualF1 ? Qt::Key_F1 + code - kVirtualF1 : code));
}

bool IsValidHidingKey(QKeyCombination key)
{
    const auto within = [&](int first, int count) { return key.key() >= first && key.key() < first + count; };
    return key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier) &&
           (within(Qt::Key_A, 26) || within(Qt::Key_0, 10) || within(Qt::Key_F1, kFunctionKeyCount));
}

void SetHidingKey(QKeyCombination key)
{
    g_settings.hotKeyVirtKey = int16_t(key.key() >= Qt::Key_F1 ? kVirtualF1 + key.key() - Qt::Key_F1 : int(key.key()));
    g_settings.hotKeyComboKey = 0;
    for (const auto& [bit, modifier] : kModifierBits)
        if (key.keyboardModifiers() & modifier)
            g_settings.hotKeyComboKey |= int16_t(bit);
}

CDesktopPresence::CDesktopPresence(QWidget& frame) : QObject(&frame), m_frame(frame)
{
    frame.installEventFilter(this);
    connect(&FrameEvents::Instance(), &FrameEvents::OptionsApplied, this, &CDesktopPresence::TakeHotKey);
    TakeHotKey();
}

// Made when the terminal first moves there: a tray icon asks the desktop's bus at once whether a tray host is
// registered, and waits for the answer.
QSystemTrayIcon& CDesktopPresence::Tray()
{
    if (m_tray)
        return *m_tray;
    m_tray = new QSystemTrayIcon(this);
    auto* menu = new QMenu(&m_frame);
    menu->addAction("显示主窗口", this, &CDesktopPresence::Restore);
    menu->addAction("退出", this, [this] {
        Restore();
        g_commands.Post(CMD_EXIT);
    });
    m_tray->setContextMenu(menu);
    m_tray->setIcon(QApplication::windowIcon());
    m_tray->setToolTip(g_programTitle);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Context)
            Restore();
    });
    return *m_tray;
}

void CDesktopPresence::TakeHotKey()
{
    m_hotKey.reset();
    if (g_settings.hotKeyBossKey && IsValidHidingKey(HidingKey()))
        m_hotKey.emplace(HidingKey(), [this] { OnHotKey(); });
}

void CDesktopPresence::OnHotKey()
{
    if (m_explaining)
        return;
    if (m_frame.isVisible() && !g_settings.hotKeyInfo) {
        const QScopedValueRollback explaining(m_explaining, true);
        ShowMessageBox("窗口即将隐藏,再按 " + QKeySequence(HidingKey()).toString() + " 恢复.", PromptIcon::Information);
    }
    Toggle();
}

void CDesktopPresence::Toggle()
{
    m_frame.isVisible() ? Hide() : Restore();
}

bool CDesktopPresence::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && m_frame.isMinimized() && g_settings.min2Tray)
        QTimer::singleShot(0, this, &CDesktopPresence::MoveToTray);
    return false;
}

void CDesktopPresence::MoveToTray()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    Tray().show();
    Hide();
}

// QDialog::setVisible would end a dialog that is waiting for its answer; the widget's own only takes it away.
void CDesktopPresence::Hide()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != &m_frame && !window->inherits("QSystemTrayIconSys")) {
            if (window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
                m_hiddenWindows.emplace_back(window);
            window->QWidget::setVisible(false);
        }
    }
    m_frame.hide();
}

void CDesktopPresence::Restore()
{
    if (m_tray)
        m_tray->hide();
    m_frame.setWindowState(m_frame.windowState() & ~Qt::WindowMinimized);
    m_frame.show();
    m_frame.activateWindow();
    for (QWidget* window : std::exchange(m_hiddenWindows, {}))
        if (window)
            window->QWidget::setVisible(true);
}
