// The inputs and labels that the login's dialogs are made of. The first argument is the objectName.
#pragma once

#include "libs/skin/color_label.h"
#include "terminal/controls/widgets/keeping_spin_box.h"

#include <QLineEdit>
#include <QPushButton>

template <typename Widget>
Widget* Named(const char* name, auto&&... arguments)
{
    auto* widget = new Widget(arguments...);
    widget->setObjectName(name);
    return widget;
}

// `width` is the limit in GBK bytes.
QLineEdit* MakeEdit(const char* name, int width);
// Takes no composition, as every password.
QLineEdit* MakePasswordEdit(const char* name, int width);
// Keeps what is typed: its dialog refuses a port out of range at OK.
KeepingSpinBox* MakePortBox(const char* name, int lowest);

// The red line that says what a dialog is for.
CColorLabel* MakeHeading(const QString& text);
// Blue, with room for two lines.
CColorLabel* MakeStatusLine();

QString TrimmedText(const QLineEdit* edit);
// Unless the condition holds: says what is wrong, and takes the user to that input.
bool Require(bool condition, const QString& problem, QLineEdit* input);
