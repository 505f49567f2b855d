// How the terminal leaves the desktop and comes back: by the hot key, and into the tray.
#pragma once

#include "platform/hot_key.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QSystemTrayIcon;

// The hot key of the settings.
QKeyCombination HidingKey();
bool IsValidHidingKey(QKeyCombination key);
void SetHidingKey(QKeyCombination key);

class CDesktopPresence : public QObject {
public:
    explicit CDesktopPresence(QWidget& frame);

    // Takes all the terminal's windows away, or brings them back.
    void Toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeHotKey();
    void OnHotKey();
    QSystemTrayIcon& Tray();
    void MoveToTray();
    void Hide();
    void Restore();

    QWidget& m_frame;
    std::optional<GlobalHotKey> m_hotKey;
    QSystemTrayIcon* m_tray = nullptr;
    std::vector<QPointer<QWidget>> m_hiddenWindows;
    bool m_explaining = false;
};
