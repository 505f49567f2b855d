// Spin boxes that keep whatever is typed, so that a key they do not take never leaves another number behind.
#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

// A text that is no number of the range stays as typed: no step, no Enter, no leaving and no hiding puts the last value
// back over it. Its dialog refuses it (RefuseMisfit) until the user mends it; value() is the last number that fitted.
template <class Spin>
class Keeping : public Spin {
public:
    explicit Keeping(QWidget* parent = nullptr);

    // A whole number outside the range is then taken and brought within it when the box is left or Enter is pressed;
    // only a text that is no whole number is refused.
    void ClampWholeNumbers() { m_clamps = true; }

    bool Takes() const;
    // The range words for a text that does not fit, with the focus and selection put on it; empty when the box is off
    // or the text fits, which value() then gives.
    QString Misfit();
    // Says Misfit in a message box: true when the text was refused.
    bool RefuseMisfit();

protected:
    QValidator::State validate(QString& text, int& cursor) const override;
    void fixup(QString& text) const override;
    void stepBy(int steps) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The whole number typed, if clamping and the text is one.
    std::optional<int> WholeNumber(const QString& text) const;

    bool m_clamps = false;
};

using KeepingSpinBox = Keeping<QSpinBox>;
using KeepingDoubleSpinBox = Keeping<QDoubleSpinBox>;

// Refuses the first box of the list whose text does not fit: true when one was refused.
template <class... Boxes>
bool RefuseAnyMisfit(Boxes&... boxes)
{
    return (boxes.RefuseMisfit() || ...);
}
