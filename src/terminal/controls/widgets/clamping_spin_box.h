// A spin box that takes any number that is typed, and brings it within its range afterwards.
#pragma once

#include "platform/input_method.h"

#include <QSpinBox>

#include <algorithm>

class ClampingSpinBox : public QSpinBox {
public:
    explicit ClampingSpinBox(QWidget* parent = nullptr) : QSpinBox(parent) { SwitchImeOff(*this); }

private:
    QValidator::State validate(QString& text, int& cursor) const override
    {
        bool isNumber = false;
        text.toInt(&isNumber);
        return std::max(QSpinBox::validate(text, cursor), isNumber ? QValidator::Intermediate : QValidator::Invalid);
    }
    void fixup(QString& text) const override { text.setNum(std::clamp(text.toInt(), minimum(), maximum())); }
};
