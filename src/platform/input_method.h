// What an input method may do in a field: codes, digits and letters take none; limited texts count GBK bytes.
#pragma once

class QLineEdit;
class QWidget;

// For codes, accounts, digits and letters: the field takes no composition and hints Latin only, so that keys
// reach it as typed whatever state the input method is in. The field answers an input-method query with
// `Qt::ImEnabled` false even where its class would say true. A spin box or combo box takes its line edit along.
void SwitchImeOff(QWidget& input);

// The field stops taking characters once its text would pass `width` GBK bytes; composing text is not cut.
void LimitGbkWidth(QLineEdit& edit, int width);

// Keeps the input method told where the field with the focus is, also when a widget around it is moved or sized
// after the field took the focus, so that the candidate list opens at the cursor. Call once, before any window.
void FollowInputCursor();
