// A spin box that keeps whatever is typed, so that a key it does not take never leaves another number behind.
#pragma once

#include <QSpinBox>

// A text that is no whole number of the range stays as typed: no step, no Enter, no leaving and no hiding puts the last
// value back over it. Its dialog refuses it (Takes) until the user mends it; value() is the last number that fitted.
class KeepingSpinBox : public QSpinBox {
public:
    explicit KeepingSpinBox(QWidget* parent = nullptr);

    bool Takes() const;

protected:
    QValidator::State validate(QString& text, int& cursor) const override;
    void fixup(QString&) const override {}
    void stepBy(int steps) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
