#include "terminal/controls/widgets/keeping_spin_box.h"

#include "platform/field_caption.h"
#include "platform/field_texts.h"
#include "platform/input_method.h"
#include "terminal/core/common/message_box.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

template <class Spin>
Keeping<Spin>::Keeping(QWidget* parent) : Spin(parent)
{
    SwitchImeOff(*this);
}

template <class Spin>
bool Keeping<Spin>::Takes() const
{
    QString text = this->lineEdit()->text();
    int cursor = 0;
    return Spin::validate(text, cursor) == QValidator::Acceptable || WholeNumber(text);
}

template <class Spin>
std::optional<int> Keeping<Spin>::WholeNumber(const QString& text) const
{
    if (!m_clamps)
        return {};
    QString number = text;
    if (number.startsWith(this->prefix()))
        number.remove(0, this->prefix().size());
    if (number.endsWith(this->suffix()))
        number.chop(this->suffix().size());
    bool isNumber = false;
    const int value = number.trimmed().toInt(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

template <class Spin>
void Keeping<Spin>::fixup(QString& text) const
{
    if (const std::optional<int> number = WholeNumber(text)) {
        using Value = decltype(this->value());
        text = this->prefix() + this->textFromValue(std::clamp(Value(*number), this->minimum(), this->maximum())) +
               this->suffix();
    }
}

template <class Spin>
QString Keeping<Spin>::Misfit()
{
    if (!this->isEnabled())
        return {};
    if (Takes()) {
        this->interpretText();
        return {};
    }
    this->setFocus();
    this->selectAll();
    if constexpr (std::is_same_v<Spin, QDoubleSpinBox>) {
        if (this->decimals() > 0)
            return CaptionedRefusal(
                *this, NumberRangeText(this->textFromValue(this->minimum()), this->textFromValue(this->maximum())));
    }
    return CaptionedRefusal(*this, WholeNumberRangeText(int(this->minimum()), int(this->maximum())));
}

template <class Spin>
bool Keeping<Spin>::RefuseMisfit()
{
    const QString words = Misfit();
    if (words.isEmpty())
        return false;
    ShowMessageBox(words);
    this->setFocus();
    return true;
}

template <class Spin>
QValidator::State Keeping<Spin>::validate(QString& text, int& cursor) const
{
    return std::max(Spin::validate(text, cursor), QValidator::Intermediate);
}

template <class Spin>
void Keeping<Spin>::stepBy(int steps)
{
    if (Takes())
        Spin::stepBy(steps);
}

template <class Spin>
void Keeping<Spin>::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the dialog, whose OK then refuses the text.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Takes())
        return event->ignore();
    Spin::keyPressEvent(event);
}

template <class Spin>
void Keeping<Spin>::focusOutEvent(QFocusEvent* event)
{
    if (Takes())
        return Spin::focusOutEvent(event);
    QCoreApplication::sendEvent(this->lineEdit(), event);
    QWidget::focusOutEvent(event);
}

template <class Spin>
void Keeping<Spin>::hideEvent(QHideEvent* event)
{
    if (Takes())
        return Spin::hideEvent(event);
    QWidget::hideEvent(event);
}

template <class Spin>
void Keeping<Spin>::showEvent(QShowEvent* event)
{
    if (Takes())
        return Spin::showEvent(event);
    QWidget::showEvent(event);
}

template class Keeping<QSpinBox>;
template class Keeping<QDoubleSpinBox>;
