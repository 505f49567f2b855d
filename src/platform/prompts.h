// The one seam through which code without widgets shows a message box, and through which tests answer it.
#pragma once

#include <QString>

#include <functional>

enum class Button { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptIcon { None, Information, Question, Warning, Error };

struct Prompt {
    QString title;
    QString text; // always plain text
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::Information;
    bool secondIsDefault = false;
};

// A modal box over the active window. Closing it any other way than by a button declines.
Button ShowPrompt(const Prompt& prompt);

// Takes the place of the box; an empty handler brings the box back.
void SetPromptHandler(std::function<Button(const Prompt&)> handler);
// For a program with a box of its own, which then goes through ShowPrompt too.
bool HasPromptHandler();
