#include "terminal/controls/pickers/text_dialogs.h"

#include "libs/skin/colors.h"
#include "platform/format.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/buttons.h"
#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/core/common/text.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/settings/user_settings.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// In GBK bytes.
constexpr int kLongestEntry = 250;
constexpr int kLongestNote = 999;
constexpr int kLongestChartText = 80;

constexpr int kLargestChartText = 50;

QString WithCrLf(QString text)
{
    return text.replace('\n', "\r\n");
}

// What is typed or pasted past the limit is taken out again.
QPlainTextEdit* MakeTextBox(const QString& text, int limit)
{
    auto* box = new QPlainTextEdit(LeftGbk(text, limit));
    box->setObjectName("text");
    box->setTabChangesFocus(true);
    box->moveCursor(QTextCursor::End);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit] {
        const QString all = box->toPlainText();
        QTextCursor cursor = box->textCursor();
        int start = cursor.position();
        for (int excess = GbkWidth(WithCrLf(all)) - limit; excess > 0 && start > 0;)
            excess -= GbkWidth(WithCrLf(all.mid(--start, 1)));
        cursor.setPosition(start, QTextCursor::KeepAnchor);
        if (start != box->textCursor().position())
            cursor.removeSelectedText();
    });
    return box;
}

} // namespace

CPickStringDlg::CPickStringDlg(const QString& prompt, const QStringList& entries, int selected, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget)
{
    setWindowTitle("请选择");
    auto* label = new QLabel(prompt);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setHidden(prompt.isEmpty());
    m_list->setObjectName("entries");
    for (const QString& entry : entries)
        m_list->addItem(LeftGbk(entry, kLongestEntry));
    m_list->setCurrentRow(selected);

    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(m_list);
    column->addWidget(MakeOkCancel(this));
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    m_list->setFocus();
}

int CPickStringDlg::SelectedIndex() const
{
    return m_list->selectedItems().isEmpty() ? -1 : m_list->currentRow();
}

void CPickStringDlg::accept()
{
    if (SelectedIndex() >= 0)
        QDialog::accept();
}

CMarkTextDlg::CMarkTextDlg(stock_code_record* record, QWidget* parent)
    : QDialog(parent), m_text(MakeTextBox(GetStockMarkText(record).value_or(QString()), kLongestNote))
{
    setWindowTitle(Format("%s(%s)%s", record->name, record->code, "标记文字"));
    QDialogButtonBox* buttons = MakeOkCancel(this, "添加标记");
    connect(buttons->addButton("删除标记", QDialogButtonBox::ResetRole), &QPushButton::clicked, this, [this, record] {
        // The save may wait for the folder while the events run, which may take the dialog away.
        const QPointer self(this);
        SetStockMark(record, kNoMark);
        if (self)
            reject();
    });

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_text);
    column->addWidget(buttons);
    resize(380, 240);
    m_text->setFocus();
}

QString CMarkTextDlg::Text() const
{
    return WithCrLf(TrimWhitespace(m_text->toPlainText()));
}

void CMarkTextDlg::accept()
{
    if (!Text().isEmpty())
        QDialog::accept();
}

CTextToolDlg::CTextToolDlg(Purpose purpose, const QString& text, QWidget* parent)
    : QDialog(parent), m_text(MakeTextBox(text, kLongestChartText)), m_color(new CColorButton),
      m_size(new KeepingSpinBox)
{
    setObjectName("文字工具");
    setWindowTitle(purpose == Purpose::Add ? "添加文字" : "编辑文字");
    m_color->setObjectName("color");
    m_color->SetColor(FromColorRef(uint32_t(g_settings.txtColor)));
    connect(m_color, &CColorButton::clicked, this, &CTextToolDlg::ChooseColor);
    m_size->setObjectName("size");
    m_size->ClampWholeNumbers();
    m_size->setRange(1, kLargestChartText);
    m_size->setValue(g_settings.txtFontSize);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("颜色"));
    row->addWidget(m_color);
    row->addSpacing(12);
    row->addWidget(new QLabel("大小"));
    row->addWidget(m_size);
    row->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_text);
    column->addLayout(row);
    column->addWidget(MakeOkCancel(this));
    resize(320, 190);
    m_text->setFocus();
}

QString CTextToolDlg::Text() const
{
    return WithCrLf(TrimWhitespace(m_text->toPlainText()));
}

QColor CTextToolDlg::Color() const
{
    return m_color->Color();
}

int CTextToolDlg::FontSize() const
{
    return m_size->value();
}

void CTextToolDlg::ChooseColor()
{
    if (const QColor color = QColorDialog::getColor(Qt::black, this); color.isValid()) {
        m_color->SetColor(color);
        g_settings.txtColor = int(ToColorRef(color));
    }
}

void CTextToolDlg::accept()
{
    if (m_size->RefuseMisfit())
        return;
    m_size->interpretText();
    g_settings.txtFontSize = FontSize();
    QDialog::accept();
}
