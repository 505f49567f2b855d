#include "terminal/controls/pickers/note_dialogs.h"

#include "platform/input_method.h"
#include "terminal/controls/pickers/dialog_buttons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

CHelpNoteDlg::CHelpNoteDlg(QWidget* parent) : QDialog(parent), m_note(new QPlainTextEdit)
{
    m_note->setObjectName("note");
    m_note->setReadOnly(true);
    auto* close = new QPushButton("关闭");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_note);
    column->addWidget(close, 0, Qt::AlignRight);
    close->setFocus();
    resize(460, 280);
}

void CHelpNoteDlg::SetNote(const QString& title, const QString& text)
{
    setWindowTitle(title);
    m_note->setPlainText(text);
}

CInputLineDlg::CInputLineDlg(const QString& caption, const QString& prompt, const QString& proposal, QWidget* parent)
    : QDialog(parent), m_line(new QLineEdit(proposal))
{
    setWindowTitle(caption);
    auto* label = new QLabel(prompt);
    label->setTextFormat(Qt::PlainText);
    m_line->setObjectName("line");
    m_line->setMinimumWidth(280);
    m_line->selectAll();

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(label);
    column->addWidget(m_line);
    column->addWidget(MakeOkCancel(this));
}

QString CInputLineDlg::Text() const
{
    return m_line->text();
}

void CInputLineDlg::LimitWidth(int width)
{
    LimitGbkWidth(*m_line, width);
}
