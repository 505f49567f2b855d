#include "terminal/login/form_parts.h"

#include "platform/input_method.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/text.h"

QLineEdit* MakeEdit(const char* name, int width)
{
    auto* edit = Named<QLineEdit>(name);
    LimitGbkWidth(*edit, width);
    return edit;
}

QLineEdit* MakePasswordEdit(const char* name, int width)
{
    QLineEdit* edit = MakeEdit(name, width);
    edit->setEchoMode(QLineEdit::Password);
    SwitchImeOff(*edit);
    return edit;
}

KeepingSpinBox* MakePortBox(const char* name, int lowest)
{
    auto* box = Named<KeepingSpinBox>(name);
    box->setRange(lowest, UINT16_MAX);
    box->setButtonSymbols(QSpinBox::NoButtons);
    return box;
}

CColorLabel* MakeHeading(const QString& text)
{
    auto* label = new CColorLabel(text);
    label->SetTextColor({200, 0, 0});
    label->setMinimumWidth(std::max(280, label->sizeHint().width()));
    return label;
}

CColorLabel* MakeStatusLine()
{
    auto* label = Named<CColorLabel>("status");
    label->SetTextColor(Qt::blue);
    label->setWordWrap(true);
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
    return label;
}

QString TrimmedText(const QLineEdit* edit)
{
    return TrimWhitespace(edit->text());
}

bool Require(bool condition, const QString& problem, QLineEdit* input)
{
    if (!condition) {
        ShowMessageBox(problem);
        input->setFocus();
        input->selectAll();
    }
    return condition;
}
