#include "trading/controls/list/export_dlg.h"

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "trading/controls/list/list_export.h"
#include "trading/controls/list/list_print_job.h"
#include "trading/controls/trade_dialog.h"
#include "trading/session/environment.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

namespace {

constexpr int kMaxPathLength = 255;
constexpr int kPathWidth = 400;

class CExportDlg : public CTradeDialog {
public:
    CExportDlg(const QString& name, QWidget* parent) : CTradeDialog("输出", parent), m_column(MakeColumn())
    {
        QString title = name.section('[', 0, 0); // without the page's hot key
        if (!title.contains("查询"))
            title += "查询";
        const QString stem = TradeCacheDir() + MakeSafeFileName(Format("%d %s", Clock::Today(), title));
        AddFileChoice(ExportKind::Text, "输出到文本文件(.txt)", "text", stem + ".txt");
        AddFileChoice(ExportKind::Excel, "输出到Excel表格(.xls)", "excel", stem + ".xls");
        AddChoice(ExportKind::Printer, "输出到打印机", "printer");
        m_column->addLayout(MakeButtonRow({}, {MakeOkButton("确  定"), MakeCancelButton("取  消")}));
        m_choices.button(int(ExportKind::Excel))->setChecked(true);
    }

    ExportKind Kind() const { return ExportKind(m_choices.checkedId()); }
    QString Path() const { return m_paths.contains(Kind()) ? m_paths.at(Kind())->text().trimmed() : QString(); }

    void accept() override
    {
        if (Kind() == ExportKind::Printer || !Path().isEmpty())
            CTradeDialog::accept();
    }

private:
    QRadioButton* AddChoice(ExportKind kind, const QString& text, const QString& name)
    {
        auto* choice = new QRadioButton(text);
        choice->setObjectName(name + "Choice");
        m_choices.addButton(choice, int(kind));
        m_column->addWidget(choice);
        return choice;
    }

    void AddFileChoice(ExportKind kind, const QString& text, const QString& name, const QString& path)
    {
        const QRadioButton* choice = AddChoice(kind, text, name);
        QLineEdit* edit = m_paths[kind] = new QLineEdit(path);
        edit->setObjectName(name + "Path");
        edit->setMaxLength(kMaxPathLength);
        edit->setMinimumWidth(kPathWidth);
        auto* row = new QHBoxLayout;
        m_column->addLayout(row);
        for (QWidget* input :
             QWidgetList{edit, MakeButton("浏览...", name + "Browse", [=] { BrowseForExport(*edit, kind); })}) {
            row->addWidget(input);
            input->setEnabled(false);
            connect(choice, &QRadioButton::toggled, input, &QWidget::setEnabled);
        }
    }

    QBoxLayout* m_column;
    QButtonGroup m_choices;
    std::map<ExportKind, QLineEdit*> m_paths;
};

void PrintList(const list_contents& list, QWidget* parent)
{
    QPrinter printer;
    if (Modal<QPrintDialog>(&printer, parent).Run() && !CListPrintJob(list, printer).DoPrint())
        TradeMessageBox("无法启动打印作业!", PromptIcon::Error);
}

} // namespace

void OutputList(const list_contents& list, const QString& name, QWidget* parent)
{
    Modal<CExportDlg> dialog(name, parent);
    if (!dialog.Run())
        return;
    if (dialog->Kind() == ExportKind::Printer)
        return PrintList(list, parent);
    const QStringList lines = dialog->Kind() == ExportKind::Text ? ExportText(list) : ExportExcel(list);
    ShowExportedFile(dialog->Path(), SaveLines(dialog->Path(), lines));
}

void BrowseForExport(QLineEdit& path, ExportKind kind)
{
    const bool text = kind == ExportKind::Text;
    const QString filter = text ? "文本文件(*.txt)" : "EXCEL电子表格(*.xls)";
    Modal<QFileDialog> dialog(&path, QString(), path.text(), filter + ";;所有文件(*.*)");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(text ? "txt" : "xls");
    if (dialog.Run())
        path.setText(dialog->selectedFiles().value(0));
}

void ShowExportedFile(const QString& path, bool written)
{
    if (!written)
        TradeMessageBox("无法写入文件:\r\n" + path, PromptIcon::Error);
    else if (!OpenFile(path))
        TradeMessageBox("文件已保存,但没有可以打开它的程序:\r\n" + path);
}
