// A line edit that takes only some characters.
#pragma once

#include <QLineEdit>

// A refused key does nothing. Of any other change, such as a paste, only the acceptable start of the text stays.
class CFilterEdit : public QLineEdit {
public:
    enum class Mode { Any, Digits, NoPunctuation, NoPunctuationButPointAndSlash, NoPunctuationButPoint, HexDigits };

    explicit CFilterEdit(Mode mode = Mode::Any, QWidget* parent = nullptr);

    void SetMode(Mode mode) { m_mode = mode; }
    bool Accepts(QChar character) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Mode m_mode;
};
