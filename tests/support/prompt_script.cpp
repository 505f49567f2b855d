#include "support/prompt_script.h"

#include "support/environment.h"

namespace {

struct Expectation {
    QString part;
    Button button;
    std::function<void()> before;
};

struct Script {
    std::vector<Expectation> expected;
    std::optional<Button> others;
    QStringList texts;
} script;

Button Reply(const Prompt& prompt)
{
    script.texts << prompt.text;
    const auto match = std::ranges::find_if(script.expected, [&](const Expectation& expectation) {
        return prompt.text.contains(expectation.part) || prompt.title.contains(expectation.part);
    });
    if (match != script.expected.end()) {
        const Button button = match->button;
        const std::function<void()> before = match->before;
        script.expected.erase(match);
        if (before)
            before();
        return button;
    }
    if (!script.others)
        ADD_FAILURE() << "Unexpected prompt: " << prompt.text;
    return script.others.value_or(Button::Cancel);
}

} // namespace

void Answer(const QString& part, Button button)
{
    script.expected.push_back({part, button, {}});
}

void Answer(const QString& part, Button button, std::function<void()> before)
{
    script.expected.push_back({part, button, std::move(before)});
}

void AnswerAllOthers(Button button)
{
    script.others = button;
}

bool AllAnswered()
{
    return script.expected.empty();
}

const QStringList& PromptTexts()
{
    return script.texts;
}

void StartPromptScript()
{
    script = {};
    SetPromptHandler(Reply);
}

void FinishPromptScript()
{
    for (const Expectation& expectation : script.expected)
        ADD_FAILURE() << "The expected prompt never came: " << expectation.part;
}
