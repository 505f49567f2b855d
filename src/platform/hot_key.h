// A key that works whichever program is in front. Only X11 desktops offer one.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>

#include <functional>

// Held for as long as it lives. The key is a letter, a digit or a function key.
class GlobalHotKey : private QAbstractNativeEventFilter {
public:
    GlobalHotKey(QKeyCombination key, std::function<void()> action);
    ~GlobalHotKey() override;

    static bool IsOffered();

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    void Grab(bool grab) const;

    std::function<void()> m_action;
    int m_keyCode = 0;
    unsigned m_modifiers = 0;
};
