// The one seam through which code without widgets shows a message box, and through which tests answer it.
#pragma once

#include <QString>

#include <functional>
#include <vector>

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

// While one lives, the boxes of this thread that offer OK alone are held, and are shown as one when the outermost
// ends: for a dialog whose OK saves several files, so that their failures are told together. The box takes the first
// one's title and icon. Texts whose lines after the first are the same (the reason) give their first lines and then
// the reason once; other texts stand whole, a blank line apart. A text given twice is told once.
class GatheredPrompts {
public:
    GatheredPrompts();
    ~GatheredPrompts();
    GatheredPrompts(const GatheredPrompts&) = delete;
    GatheredPrompts& operator=(const GatheredPrompts&) = delete;

private:
    friend Button ShowPrompt(const Prompt& prompt);
    void Hold(const Prompt& prompt);

    GatheredPrompts* m_outer;
    std::vector<Prompt> m_held;
};

// Takes the place of the box; an empty handler brings the box back.
void SetPromptHandler(std::function<Button(const Prompt&)> handler);
// For a program with a box of its own, which then goes through ShowPrompt too.
bool HasPromptHandler();
