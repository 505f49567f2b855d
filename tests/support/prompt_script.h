// Scripted answers to message boxes. A prompt that the test did not expect fails it, and so does one that never came.
#pragma once

#include "platform/prompts.h"

#include <QStringList>

#include <functional>

// Expects a prompt whose text or title contains `part`, and answers it. Call before the action that brings it.
void Answer(const QString& part, Button button = Button::Ok);
// The same, doing `before` when the prompt comes and before it is answered: what befalls the machine meanwhile.
void Answer(const QString& part, Button button, std::function<void()> before);
// From now on, prompts that were not expected get this answer and fail nothing.
void AnswerAllOthers(Button button);
// For Eventually(AllAnswered), when the prompt follows a server's answer.
bool AllAnswered();
// The texts of all prompts so far.
const QStringList& PromptTexts();

// Called by main() around each test.
void StartPromptScript();
void FinishPromptScript();
