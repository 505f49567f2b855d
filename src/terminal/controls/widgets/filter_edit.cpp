#include "terminal/controls/widgets/filter_edit.h"
#include "platform/gbk.h"
#include "platform/input_method.h"

#include <QKeyEvent>
#include <QValidator>

namespace {

class LeadingRun : public QValidator {
public:
    explicit LeadingRun(CFilterEdit* edit) : QValidator(edit), m_edit(*edit) {}

    State validate(QString& text, int& cursor) const override
    {
        const auto refused =
            std::find_if_not(text.cbegin(), text.cend(), [this](QChar c) { return m_edit.Accepts(c); });
        text.truncate(refused - text.cbegin());
        cursor = std::min(cursor, int(text.size()));
        return m_edit.MaxWidth() > 0 && GbkWidth(text) > m_edit.MaxWidth() ? Invalid : Acceptable;
    }

private:
    const CFilterEdit& m_edit;
};

} // namespace

CFilterEdit::CFilterEdit(Mode mode, QWidget* parent) : QLineEdit(parent), m_mode(mode)
{
    setValidator(new LeadingRun(this));
    SetMode(mode);
}

void CFilterEdit::SetMode(Mode mode)
{
    m_mode = mode;
    if (mode == Mode::Digits || mode == Mode::HexDigits)
        SwitchImeOff(*this);
}

bool CFilterEdit::Accepts(QChar character) const
{
    const auto isOneOf = [character](QStringView set) { return set.contains(character); };
    const bool punctuation = isOneOf(uR"(~!@#$%^&*()_+|-=\{}[]:;'<>?,./")");
    switch (m_mode) {
    case Mode::Any: return true;
    case Mode::Digits: return isOneOf(u"0123456789");
    case Mode::NoPunctuation: return !punctuation;
    case Mode::NoPunctuationButPointAndSlash: return !punctuation || isOneOf(u"./");
    case Mode::NoPunctuationButPoint: return !punctuation || character == '.';
    case Mode::HexDigits: return isOneOf(u"0123456789ABCDEFabcdef");
    }
    return true;
}

// Left to the validator, a refused key in the middle of the text would cut off all that follows it.
void CFilterEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.size() != 1 || !typed[0].isPrint() || Accepts(typed[0]) || event->modifiers() & Qt::ControlModifier)
        QLineEdit::keyPressEvent(event);
}
