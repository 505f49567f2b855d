#include "terminal/controls/widgets/keeping_spin_box.h"

#include "platform/input_method.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

KeepingSpinBox::KeepingSpinBox(QWidget* parent) : QSpinBox(parent)
{
    SwitchImeOff(*this);
}

bool KeepingSpinBox::Takes() const
{
    QString text = lineEdit()->text();
    int cursor = 0;
    return QSpinBox::validate(text, cursor) == QValidator::Acceptable;
}

QValidator::State KeepingSpinBox::validate(QString& text, int& cursor) const
{
    return std::max(QSpinBox::validate(text, cursor), QValidator::Intermediate);
}

void KeepingSpinBox::stepBy(int steps)
{
    if (Takes())
        QSpinBox::stepBy(steps);
}

void KeepingSpinBox::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the dialog, whose OK then refuses the text.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !Takes())
        return event->ignore();
    QSpinBox::keyPressEvent(event);
}

void KeepingSpinBox::focusOutEvent(QFocusEvent* event)
{
    if (Takes())
        return QSpinBox::focusOutEvent(event);
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}

void KeepingSpinBox::hideEvent(QHideEvent* event)
{
    if (Takes())
        return QSpinBox::hideEvent(event);
    QWidget::hideEvent(event);
}

void KeepingSpinBox::showEvent(QShowEvent* event)
{
    if (Takes())
        return QSpinBox::showEvent(event);
    QWidget::showEvent(event);
}
