#include "terminal/transfer/export_dialogs.h"

#include "libs/skin/color_label.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "terminal/controls/draw/bitmap_file.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/bars/bar_files.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/transfer/stock_chooser.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/text_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>

namespace {

struct FileKind {
    const char* caption;
    const char* extension;
    const char* filter;
    const char* description;
};

// By ExportFormat.
constexpr FileKind kFileKinds[] = {
    {"格式文本文件", ".TXT", "文本文件(*.TXT)", "各栏以制表符分隔,可用任何文本编辑器打开。"},
    {"Excel文件", ".XLS", "Excel文件(*.XLS)", "各栏以制表符分隔,可用电子表格软件打开。"},
    {"图形文件", ".BMP", "BMP文件(*.BMP)", ""},
};

constexpr int kAdvancedExport = QDialog::Accepted + 1;
const QColor kNoteColor(0, 64, 64);

int g_lastExportKind = 0;

QLayout* WithButton(QLineEdit* edit, QPushButton* button)
{
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}

TextExporter* FindTextExporter(QWidget& window)
{
    for (QWidget* widget : QWidgetList{window.focusProxy()} + window.findChildren<QWidget*>())
        if (auto* exporter = dynamic_cast<TextExporter*>(widget); exporter && widget->isVisible())
            return exporter;
    return dynamic_cast<TextExporter*>(&window);
}

} // namespace

std::optional<ExportRequest> CDataExportDlg::Ask(const QString& fileTitle, Subject subject, QWidget* parent)
{
    CDataExportDlg dialog(fileTitle, subject, parent);
    const int result = dialog.exec();
    if (result == kAdvancedExport)
        CAdvancedExportDlg(parent).exec();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return ExportRequest{dialog.m_fileName->text().trimmed(), ExportFormat(g_lastExportKind),
                         dialog.m_allData->isChecked()};
}

CDataExportDlg::CDataExportDlg(const QString& fileTitle, Subject subject, QWidget* parent)
    : QDialog(parent), m_formats(new QTabBar), m_fileName(new QLineEdit), m_allData(new QRadioButton("报表中所有数据"))
{
    setWindowTitle("数据导出");
    m_formats->setObjectName("formats");
    m_fileName->setObjectName("fileName");
    m_fileName->setMinimumWidth(340);
    for (const FileKind& kind : kFileKinds)
        m_formats->setTabEnabled(m_formats->addTab(kind.caption), subject != Subject::Picture || !*kind.description);
    m_formats->setCurrentIndex(subject == Subject::Picture ? int(ExportFormat::Picture) : g_lastExportKind);

    auto* description = &(new CColorLabel)->SetTextColor(kNoteColor);
    auto* range = new QWidget;
    auto* screenData = new QRadioButton("当前屏幕数据");
    screenData->setChecked(true);
    auto* radios = new QHBoxLayout(range);
    radios->setContentsMargins({});
    radios->addWidget(screenData);
    radios->addWidget(m_allData, 1);

    QDialogButtonBox* buttons = MakeOkCancel(this, "导出");
    buttons->addButton(MakeButton("高级导出", this, [this] { done(kAdvancedExport); }), QDialogButtonBox::ResetRole);
    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow(m_formats);
    form->addRow(description);
    form->addRow(range);
    form->addRow("文件名:", WithButton(m_fileName, MakeButton("浏览...", this, &CDataExportDlg::Browse)));
    form->addRow(buttons);

    const auto refresh = [=, this] {
        const FileKind& kind = kFileKinds[m_formats->currentIndex()];
        description->SetText(kind.description);
        range->setVisible(subject == Subject::Report && *kind.description);
        m_fileName->setText(JoinPath(g_exportDir, MakeSafeFileName(fileTitle) + kind.extension));
    };
    connect(m_formats, &QTabBar::currentChanged, this, refresh);
    refresh();
}

void CDataExportDlg::Browse()
{
    const QString path =
        QFileDialog::getSaveFileName(this, {}, m_fileName->text(), kFileKinds[m_formats->currentIndex()].filter);
    if (!path.isEmpty())
        m_fileName->setText(path);
}

void CDataExportDlg::accept()
{
    const QString path = ResolvePath(m_fileName->text().trimmed());
    if (path.isEmpty())
        return m_fileName->setFocus();
    if (const qsizetype slash = path.lastIndexOf('/'); slash > 0)
        g_exportDir = path.first(slash + 1);
    g_lastExportKind = m_formats->currentIndex();
    QDialog::accept();
}

void ExportWindow(QWidget& window, const QString& fileTitle)
{
    using enum CDataExportDlg::Subject;
    const auto request = CDataExportDlg::Ask(fileTitle, FindTextExporter(window) ? Unit : Picture, &window);
    if (!request)
        return;
    const auto offer = std::bind_front(OfferExportedFile, request->path);
    if (request->format == ExportFormat::Picture)
        SaveBitmapFile(window.grab().toImage(), request->path) ? offer() : ReportExportFailure();
    else if (TextExporter* exporter = FindTextExporter(window))
        exporter->StartTextExport(request->path, offer);
}

CAdvancedExportDlg::CAdvancedExportDlg(QWidget* parent)
    : QDialog(parent), m_stocks(new StockChooser), m_directory(new QLineEdit), m_fileNameRule(new QLineEdit),
      m_separator(new QComboBox), m_dateFormat(new QComboBox), m_adjusted(new QCheckBox("日线数据精确复权")),
      m_makeTitle(new QCheckBox("生成导出头部")), m_progress(new CColorProgressCtrl)
{
    setWindowTitle("高级数据导出");
    const BarExportOptions options = BarExportOptions::Load();
    m_directory->setObjectName("directory");
    m_directory->setText(options.directory);
    m_fileNameRule->setObjectName("rule");
    m_fileNameRule->setText(options.fileNameRule);
    for (const ExportSeparator& separator : kExportSeparators)
        m_separator->addItem(separator.caption);
    m_separator->setCurrentIndex(options.separator);
    m_dateFormat->addItems({std::begin(kExportDateFormats), std::end(kExportDateFormats)});
    m_dateFormat->setCurrentIndex(options.dateFormat);
    m_adjusted->setChecked(options.adjusted);
    m_makeTitle->setChecked(options.makeTitle);

    const auto browse = [this] {
        if (const QString path = QFileDialog::getExistingDirectory(this, "选择导出目录", m_directory->text());
            !path.isEmpty())
            m_directory->setText(path);
    };
    const auto [first, last] = GetDayFileRange(CompositeIndex());
    const QString period = last == 0 ? "本地日线数据:无" : Format("本地日线数据:%ld-%ld", first, last);
    auto* form = new QFormLayout;
    form->addRow("导出目录:", WithButton(m_directory, MakeButton("..", this, browse)));
    form->addRow("文件名规则:", m_fileNameRule);
    form->addRow(
        &(new CColorLabel("XXXXXX 代表证券代码,YY 代表市场(SH 或 SZ)。\n导出的是本地日线,请先做盘后数据下载。"))
             ->SetTextColor(kNoteColor));
    form->addRow("分隔符:", m_separator);
    form->addRow("日期格式:", m_dateFormat);
    form->addRow(m_adjusted);
    form->addRow(m_makeTitle);
    form->addRow(&(new CColorLabel(period))->SetTextColor(Qt::blue));

    QDialogButtonBox* buttons = MakeOkCancel(this, "开始导出");
    m_start = buttons->buttons().front();
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_stocks, 0, 0);
    grid->addLayout(form, 0, 1);
    grid->addWidget(m_progress, 1, 0);
    grid->addWidget(buttons, 1, 1);
    grid->setColumnStretch(1, 1);
    resize(640, 380);
}

BarExportOptions CAdvancedExportDlg::Options() const
{
    return {m_directory->text().trimmed(), m_fileNameRule->text().trimmed(), m_dateFormat->currentIndex(),
            m_separator->currentIndex(),   m_makeTitle->isChecked(),         m_adjusted->isChecked()};
}

void CAdvancedExportDlg::accept()
{
    const BarExportOptions options = Options();
    if (options.directory.isEmpty()) {
        m_directory->setFocus();
        ShowMessageBox("请输入导出目录!");
    } else if (options.fileNameRule.isEmpty()) {
        m_fileNameRule->setFocus();
        ShowMessageBox("请输入文件名规则!");
    } else if (m_stocks->Stocks().empty()) {
        ShowMessageBox("请添加股票!");
    } else {
        ShowMessageBox(Format("共导出成功%d个文件.请检查", ExportAll(options)));
    }
}

int CAdvancedExportDlg::ExportAll(const BarExportOptions& options)
{
    const StockList stocks = m_stocks->Stocks();
    m_progress->SetRange(0, int(stocks.size()));
    m_start->setEnabled(false);
    m_running = true;
    int written = 0;
    for (size_t i = 0; i < stocks.size() && DispatchPendingMessages() && m_running; ++i) {
        const stock_code_record* record = g_stockTable->GetRecord(stocks[i]);
        if (record && ExportDayBars(*record, options))
            ++written;
        else if (ShowMessageBox("文件创建错误:\n" + FileErrorText() + "\n确定继续吗?", PromptIcon::Warning,
                                PromptButtons::OkCancel) != Button::Ok)
            break;
        m_progress->SetPos(int(i) + 1);
    }
    m_running = false;
    m_start->setEnabled(true);
    m_progress->SetPos(0);
    return written;
}

void CAdvancedExportDlg::reject()
{
    if (std::exchange(m_running, false))
        return;
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QString title = windowTitle();
    const QPointer self(this);
    if (!Options().Save())
        ShowMessageBox("不能保存“" + title + "”的设置!\n" + FileErrorText());
    if (self)
        QDialog::reject();
}
