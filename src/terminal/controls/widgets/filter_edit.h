// A line edit that takes only some characters.
#pragma once

#include <QLineEdit>

// A refused key does nothing. Of any other change, such as a paste, only the acceptable start of the text stays.
class CFilterEdit : public QLineEdit {
public:
    enum class Mode { Any, Digits, NoPunctuation, NoPunctuationButPointAndSlash, NoPunctuationButPoint, HexDigits };

    explicit CFilterEdit(Mode mode = Mode::Any, QWidget* parent = nullptr);

    void SetMode(Mode mode);
    bool Accepts(QChar character) const;
    // At most that many GBK bytes: a change that would pass them is refused whole. 0 sets no limit.
    void SetMaxWidth(int width) { m_maxWidth = width; }
    int MaxWidth() const { return m_maxWidth; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Mode m_mode;
    int m_maxWidth = 0;
};
