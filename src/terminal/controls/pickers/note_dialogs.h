// A dialog that shows a note, and one that asks for a line of text.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

class CHelpNoteDlg : public QDialog {
public:
    explicit CHelpNoteDlg(QWidget* parent = nullptr);

    void SetNote(const QString& title, const QString& text);

private:
    QPlainTextEdit* m_note;
};

class CInputLineDlg : public QDialog {
public:
    CInputLineDlg(const QString& caption, const QString& prompt, const QString& proposal, QWidget* parent = nullptr);

    QString Text() const;
    // The line stops taking characters at that many GBK bytes.
    void LimitWidth(int width);

protected:
    QLineEdit& Line() const { return *m_line; }

private:
    QLineEdit* m_line;
};
