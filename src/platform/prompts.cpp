#include "platform/prompts.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

std::function<Button(const Prompt&)> promptHandler;
thread_local GatheredPrompts* t_gathering = nullptr;

struct Choice {
    Button answer;
    QMessageBox::StandardButton button;
};

// The last choice is the one that declines.
std::vector<Choice> ChoicesOf(PromptButtons buttons)
{
    constexpr Choice ok{Button::Ok, QMessageBox::Ok};
    constexpr Choice cancel{Button::Cancel, QMessageBox::Cancel};
    constexpr Choice yes{Button::Yes, QMessageBox::Yes};
    constexpr Choice no{Button::No, QMessageBox::No};
    switch (buttons) {
    case PromptButtons::Ok: break;
    case PromptButtons::OkCancel: return {ok, cancel};
    case PromptButtons::YesNo: return {yes, no};
    case PromptButtons::YesNoCancel: return {yes, no, cancel};
    case PromptButtons::RetryCancel: return {{Button::Retry, QMessageBox::Retry}, cancel};
    }
    return {ok};
}

QMessageBox::Icon IconOf(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None: break;
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The window manager writes the title in the frame, in bold, beside its icon and buttons: a short question would
// leave too narrow a box for it.
void KeepRoomForTitle(QMessageBox& box)
{
    constexpr int kFrameRoom = 120; // the frame's icon and buttons
    QFont bold = box.font();
    bold.setBold(true);
    const int wanted = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kFrameRoom;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

Button ShowBox(const Prompt& prompt)
{
    const std::vector<Choice> choices = ChoicesOf(prompt.buttons);
    QWidget* parent = QApplication::activeModalWidget();
    // On the heap: the parent may be destroyed while the box is open, and takes the box with it.
    const QPointer box = new QMessageBox(IconOf(prompt.icon), prompt.title, prompt.text, QMessageBox::NoButton,
                                         parent ? parent : QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    for (const Choice& choice : choices)
        box->addButton(choice.button);
    box->setDefaultButton(choices[prompt.secondIsDefault && choices.size() > 1].button);
    box->setEscapeButton(choices.back().button);
    KeepRoomForTitle(*box);

    const int pressed = box->exec();
    delete box;
    const auto choice = std::ranges::find(choices, pressed, &Choice::button);
    return choice == choices.end() ? choices.back().answer : choice->answer;
}

QString JoinedText(const std::vector<Prompt>& prompts)
{
    QStringList texts;
    for (const Prompt& prompt : prompts)
        if (!texts.contains(prompt.text))
            texts << prompt.text;
    const auto reasonOf = [](const QString& text) { return text.section('\n', 1); };
    const QString reason = reasonOf(texts.front());
    if (std::ranges::any_of(texts, [&](const QString& text) { return reasonOf(text) != reason; }))
        return texts.join("\n\n");
    QStringList lines;
    for (const QString& text : texts)
        lines << text.section('\n', 0, 0);
    if (!reason.isEmpty())
        lines << reason;
    return lines.join('\n');
}

Button Show(const Prompt& prompt)
{
    return promptHandler ? promptHandler(prompt) : ShowBox(prompt);
}

} // namespace

GatheredPrompts::GatheredPrompts() : m_outer(t_gathering)
{
    if (!m_outer)
        t_gathering = this;
}

GatheredPrompts::~GatheredPrompts()
{
    if (m_outer)
        return;
    t_gathering = nullptr;
    if (m_held.empty())
        return;
    Prompt joined = m_held.front();
    joined.text = JoinedText(m_held);
    Show(joined);
}

void GatheredPrompts::Hold(const Prompt& prompt)
{
    m_held.push_back(prompt);
}

Button ShowPrompt(const Prompt& prompt)
{
    if (t_gathering && prompt.buttons == PromptButtons::Ok) {
        t_gathering->Hold(prompt);
        return Button::Ok;
    }
    return Show(prompt);
}

void SetPromptHandler(std::function<Button(const Prompt&)> handler)
{
    promptHandler = std::move(handler);
}

bool HasPromptHandler()
{
    return promptHandler != nullptr;
}
