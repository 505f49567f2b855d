// The on-screen keyboard of the password fields. There is one at a time, and it never takes the focus.
#pragma once

#include "platform/messages.h"

class QWidget;

// To the keyboard: wParam is the index of the field that has the focus, lParam its character class
// (0 any, 1 digits, 2 letters). Keys outside the class are disabled.
constexpr int UM_SOFTKEY_TARGET = 0x2814;
// To the owner: lParam is that index and wParam the character (8 for Backspace); or lParam is one of the two below.
constexpr int UM_SOFTKEY_INPUT = 0x2815;
constexpr MsgParam kSoftKeyClose = 98;
constexpr MsgParam kSoftKeyDone = 99; // wParam is the field's index

// Opens the keyboard for the owner, under the group that holds the button (above it at the foot of the screen) or
// else beside the owner's window, and returns it. When it is open for that owner, closes it and returns null. It also
// closes when the owner is hidden.
QWidget* SoftKey_Switch(QWidget* owner, const QWidget* button = nullptr);
// Only that owner's keyboard; without an owner, anyone's.
void SoftKey_Close(const QWidget* owner = nullptr);
// Null while none is open, so PostMsg(SoftKey_Window(), UM_SOFTKEY_TARGET, ...) is always safe.
QWidget* SoftKey_Window();
