#include "terminal/login/form_parts.h"

#include "platform/gbk.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/text.h"

#include <QSpinBox>
#include <QValidator>

namespace {

class WidthLimit : public QValidator {
public:
    WidthLimit(int width, QObject* parent) : QValidator(parent), m_width(width) {}

    State validate(QString& text, int&) const override { return GbkWidth(text) <= m_width ? Acceptable : Invalid; }

private:
    int m_width;
};

} // namespace

QLineEdit* MakeEdit(const char* name, int width)
{
    auto* edit = Named<QLineEdit>(name);
    edit->setValidator(new WidthLimit(width, edit));
    return edit;
}

QLineEdit* MakePasswordEdit(const char* name, int width)
{
    QLineEdit* edit = MakeEdit(name, width);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QSpinBox* MakePortBox(const char* name, int lowest)
{
    auto* box = Named<QSpinBox>(name);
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
