#include "platform/hot_key.h"

#include "platform/bytes.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QTimer>

namespace {

// Of the X protocol.
constexpr unsigned kShiftMask = 1, kCapsLockMask = 2, kControlMask = 4, kAltMask = 8, kNumLockMask = 16;
constexpr unsigned long kKeysymF1 = 0xFFBE;
constexpr int kGrabModeAsync = 1;

struct [[gnu::packed]] key_event {
    static constexpr uint8_t kKeyPress = 2;

    uint8_t type;
    uint8_t keyCode;
    uint8_t unused2[26];
    uint16_t modifiers;
};

Display* X11Display()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Qt has loaded the library wherever it runs on X11, so no program needs to link it.
template <typename Result = int, typename... Arguments>
Result CallX11(const char* name, Arguments... arguments)
{
    const auto function = reinterpret_cast<Result (*)(Display*, Arguments...)>(QLibrary::resolve("X11", 6, name));
    return function ? function(X11Display(), arguments...) : Result();
}

} // namespace

bool GlobalHotKey::IsOffered()
{
    return X11Display();
}

GlobalHotKey::GlobalHotKey(QKeyCombination key, std::function<void()> action) : m_action(std::move(action))
{
    if (!IsOffered())
        return;
    const unsigned long keysym = key.key() >= Qt::Key_F1 ? kKeysymF1 + (key.key() - Qt::Key_F1) : unsigned(key.key());
    const Qt::KeyboardModifiers held = key.keyboardModifiers();
    m_keyCode = CallX11<uint8_t>("XKeysymToKeycode", keysym);
    m_modifiers = (held & Qt::ShiftModifier ? kShiftMask : 0) | (held & Qt::ControlModifier ? kControlMask : 0) |
                  (held & Qt::AltModifier ? kAltMask : 0);
    Grab(true);
    qGuiApp->installNativeEventFilter(this);
}

GlobalHotKey::~GlobalHotKey()
{
    Grab(false);
}

void GlobalHotKey::Grab(bool grab) const
{
    if (m_keyCode == 0) // which would mean every key
        return;
    const auto root = CallX11<unsigned long>("XDefaultRootWindow");
    for (const unsigned locks : {0U, kCapsLockMask, kNumLockMask, kCapsLockMask | kNumLockMask}) {
        if (grab)
            CallX11("XGrabKey", m_keyCode, m_modifiers | locks, root, 0, kGrabModeAsync, kGrabModeAsync);
        else
            CallX11("XUngrabKey", m_keyCode, m_modifiers | locks, root);
    }
    CallX11("XFlush");
}

bool GlobalHotKey::nativeEventFilter(const QByteArray&, void* message, qintptr*)
{
    const auto event =
        ByteReader(QByteArrayView(static_cast<const char*>(message), sizeof(key_event))).Read<key_event>();
    if (event.type != key_event::kKeyPress || event.keyCode != m_keyCode ||
        (event.modifiers & (kShiftMask | kControlMask | kAltMask)) != m_modifiers)
        return false;
    QTimer::singleShot(0, qGuiApp, m_action);
    return true;
}
