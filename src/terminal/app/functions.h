// Carries out what the user typed into the keyboard spirit or picked in a side tree.
#pragma once

#include "terminal/core/input/typed_input.h"
#include "terminal/workspace/commands.h"

class QWidget;

// For the ways to a command that cannot show it greyed.
void RunCommandOrExplain(int id);
// By the command or handler that a feature has registered for it, else by the view of its group. When there is
// neither, the user is told.
void RunFunction(FunctionCode function);
void ExecuteSpiritChoice(const TypedMatch& choice);

// For g_keyboardSpirit.
void OpenKeyboardSpirit(const QString& typed, QWidget* anchor);
