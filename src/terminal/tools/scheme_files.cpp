#include "terminal/tools/scheme_files.h"

#include "libs/formula/index_info.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/pickers/note_dialogs.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"

#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

QString SchemeExtension(SchemeKind kind)
{
    switch (kind) {
    case SchemeKind::Condition: return ".con";
    case SchemeKind::Custom: return ".cus";
    case SchemeKind::Combined: break;
    }
    return ".czh";
}

QString SchemePath(const QString& fileName)
{
    return IsSafeFileName(fileName) ? UserPath(fileName) : QString();
}

QString WriteSchemeFile(const QString& fileName, QByteArrayView bytes)
{
    const QString path = SchemePath(fileName);
    if (path.isEmpty())
        return "文件名中不能有路径或特殊字符";
    return SaveFile(path, bytes) ? QString() : FileErrorText();
}

QString AskSchemeName(const QString& caption, const QString& proposal, QWidget* parent)
{
    CInputLineDlg input(caption, "请输入存盘文件名(不写扩展名):", proposal, parent);
    return input.exec() == QDialog::Accepted ? input.Text().trimmed() : QString();
}

void SaveSchemeFile(const QString& fileName, QByteArrayView bytes, const QString& problemTitle)
{
    if (const QString problem = WriteSchemeFile(fileName, bytes); !problem.isEmpty())
        ShowMessageBox(problemTitle + "\n" + problem, PromptIcon::Warning);
}

std::optional<QByteArray> ReadSchemeBytes(const QString& fileName)
{
    std::optional<QByteArray> bytes = ReadFile(SchemePath(fileName));
    if (!bytes)
        ShowMessageBox("不能创建文件！", PromptIcon::Warning);
    return bytes;
}

void ReportBrokenScheme(const QString& fileName)
{
    ShowMessageBox("方案文件“" + fileName + "”已损坏,不能引入!", PromptIcon::Warning);
}

std::optional<SchemeFile<selection_condition>> ParseConditionFile(QByteArrayView bytes)
{
    return ParseSchemeFile<selection_condition>(bytes, kMaxSelectionConditions, [](const selection_condition& c) {
        return c.paramCount >= 0 && c.paramCount <= kMaxFormulaParams && c.period >= 0 && c.period < kPeriodSlotCount &&
               !c.name.IsEmpty();
    });
}

CSchemeFileDlg::CSchemeFileDlg(SchemeKind kind, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_files(new QListWidget)
{
    setWindowTitle("选择选股方案文件");
    m_files->setObjectName("schemeFiles");
    auto* remove = new QPushButton("删除文件");
    remove->setObjectName("deleteFile");
    QDialogButtonBox* buttons = MakeOkCancel(this);
    buttons->setOrientation(Qt::Vertical);

    auto* side = new QVBoxLayout;
    side->addWidget(buttons);
    side->addStretch();
    side->addWidget(remove);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_files, 1);
    row->addLayout(side);

    connect(m_files, &QListWidget::itemDoubleClicked, this, &CSchemeFileDlg::accept);
    connect(remove, &QPushButton::clicked, this, &CSchemeFileDlg::OnDeleteFile);
    Fill(0);
    resize(300, 260);
}

void CSchemeFileDlg::Fill(int selected)
{
    m_files->clear();
    const QString extension = SchemeExtension(m_kind);
    const QDir directory(ResolvePath(g_userDir));
    for (const QFileInfo& entry : directory.entryInfoList(QDir::Files, QDir::Name)) {
        if (entry.fileName().endsWith(extension, Qt::CaseInsensitive))
            m_files->addItem(entry.fileName());
    }
    if (selected >= 0 && selected < m_files->count())
        m_files->setCurrentRow(selected);
}

void CSchemeFileDlg::accept()
{
    if (!m_files->currentItem() || !m_files->currentItem()->isSelected())
        return;
    m_chosen = m_files->currentItem()->text();
    QDialog::accept();
}

void CSchemeFileDlg::OnDeleteFile()
{
    const int row = m_files->currentRow();
    if (row < 0)
        return Fill(0);
    if (!RemoveFile(UserPath(m_files->item(row)->text())))
        return void(ShowMessageBox("文件删除错误!", PromptIcon::Warning));
    Fill(std::max(row - 1, 0));
}

QString ChooseSchemeFile(SchemeKind kind, QWidget* parent)
{
    CSchemeFileDlg chooser(kind, parent);
    return chooser.exec() == QDialog::Accepted ? chooser.ChosenName() : QString();
}
