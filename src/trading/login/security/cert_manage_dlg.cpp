#include "trading/login/security/cert_manage_dlg.h"

#include "libs/skin/color_label.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "trading/login/plain_list.h"
#include "trading/login/security/cert_input_dlgs.h"
#include "trading/login/security/certificate_file.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QPointer>

namespace {

constexpr int kMaxSelection = 199;
constexpr QSize kListSize{700, 200};
constexpr int kComboWidth = 210;

constexpr const char* kFieldCaptions[] = {
    "券    商:", "营业部ID:", "用 户 名:", "起始日期:", "终止日期:", "颁 发 者:", "RSA位 数:"};

QString DateText(int date)
{
    const QString digits = QString::number(date);
    return Format("%s - %s - %s", digits.left(4), digits.mid(4, 2), digits.mid(6, 2));
}

// In the order of kFieldCaptions.
QStringList FieldTexts(const certificate_record& record)
{
    return {record.brokerId.Text(),         record.branchId.Text(),   record.customerName.Text(),
            DateText(record.startDate),     DateText(record.endDate), record.issuer.Text(),
            QString::number(record.keyBits)};
}

QString RememberedCertificate()
{
    return TradeSettingsFile().Text("OTHER", "CERTI");
}

void RememberCertificate(const QString& name)
{
    // What the file cannot take holds for the run, and the user is told why.
    Profile file = TradeSettingsFile();
    file.SetText("OTHER", "CERTI", name);
    if (!SaveTradeSettingsFile(std::move(file)))
        TellSettingsNotSaved(FileErrorText());
}

struct file_action {
    const char* prompt;
    const char* noFiles;
    const char* allDone;
    const char* someFailed;
};

constexpr file_action kExport{"请选择要导出的证书!", "你没有导入证书!", "成功导出%d个证书!",
                              "导出过程有异常，成功%d次，失败%d次"};
constexpr file_action kDelete{"请选择要删除的证书!", "你没有导入证书!", "成功删除%d个证书!",
                              "删除过程有异常，成功%d次，失败%d次"};
constexpr file_action kImport{"请选择要导入的证书!", "该目录下没有证书!", "成功导入%d个证书!",
                              "导入过程有异常，成功%d次，失败%d次"};

// Gives the summary for the user.
QString ApplyToFiles(const file_action& action, const QStringList& names,
                     const std::function<bool(const QString&)>& apply)
{
    const qsizetype done = std::ranges::count_if(names, apply);
    return done == names.size() ? Format(action.allDone, done) : Format(action.someFailed, done, names.size() - done);
}

QString CopyFiles(const file_action& action, const QStringList& names, const QString& from, const QString& to)
{
    return ApplyToFiles(action, names, [&](const QString& name) {
        const std::optional<QByteArray> bytes = ReadFile(JoinPath(from, name));
        return bytes && SaveFile(JoinPath(to, name), *bytes);
    });
}

class CCertSelectDlg : public CTradeDialog {
public:
    CCertSelectDlg(const file_action& action, const QString& folder, QWidget* parent) : CTradeDialog("证书列表", parent)
    {
        for (const QString& name : ListCertificates(folder))
            if (const std::optional<certificate_record> record = ReadCertificateFile(JoinPath(folder, name)))
                m_list->AddRow((QStringList{name} + FieldTexts(*record)).first(m_list->columnCount()));
        CheckAll(Qt::Unchecked);
        m_list->setMinimumSize(kListSize);
        m_list->sortByColumn(0, Qt::AscendingOrder);
        m_list->setSortingEnabled(true);
        m_list->setCurrentItem(m_list->topLevelItem(0));

        CTradeButton* all = MakeButton("全选中", "checkAll", [this] { CheckAll(Qt::Checked); });
        CTradeButton* none = MakeButton("全不选", "checkNone", [this] { CheckAll(Qt::Unchecked); });
        QBoxLayout* column = MakeColumn();
        column->addWidget(m_list);
        column->addWidget(MakeStatusLine(m_list->Rows().empty() ? action.noFiles : action.prompt));
        column->addLayout(MakeButtonRow({all, none}, {MakeOkButton("确  定"), MakeCancelButton("取  消")}));
    }

    QStringList CheckedNames() const
    {
        QStringList names;
        for (const QTreeWidgetItem* row : m_list->Rows())
            if (row->checkState(0) == Qt::Checked)
                names << row->text(0);
        return names.mid(0, kMaxSelection);
    }

private:
    void CheckAll(Qt::CheckState state)
    {
        for (QTreeWidgetItem* row : m_list->Rows())
            row->setCheckState(0, state);
    }

    PlainList* m_list = new PlainList({"证书", "券商", "营业部ID", "用户名", "起始日期", "终止日期", "颁发者"}, this);
};

// Both are empty when the user chose nothing, or the parent is gone.
QStringList SelectCertificates(const file_action& action, const QString& folder, QWidget* parent)
{
    Modal<CCertSelectDlg> dialog(action, folder, parent);
    return dialog.Run() ? dialog->CheckedNames() : QStringList();
}

QString BrowseForFolder(const QString& title, QWidget* parent)
{
    Modal<QFileDialog> dialog(parent, title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog.Run() ? dialog->selectedFiles().value(0) : QString();
}

} // namespace

CCertManageDlg::CCertManageDlg(QWidget* parent) : CTradeDialog("证书管理", parent), m_files(new QComboBox(this))
{
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(MakeButton("修改密码", "changePassword", [this] { ChangePassword(); }));
    buttons->addWidget(MakeButton("导入证书", "import", [this] { Import(); }));
    buttons->addWidget(MakeButton("导出证书", "export", [this] { Export(); }));
    buttons->addWidget(MakeButton("删除证书", "delete", [this] { Delete(); }));
    buttons->addStretch();
    buttons->addWidget(MakeCancelButton("返  回"));

    auto* body = new QHBoxLayout;
    body->addLayout(MakeForm());
    body->addLayout(buttons);
    QBoxLayout* column = MakeColumn();
    column->addLayout(body);
    column->addWidget(MakeStatusLine("就绪."));

    connect(m_files, &QComboBox::activated, this, &CCertManageDlg::ShowFields);
    ListFiles(RememberedCertificate());
}

void CCertManageDlg::reject()
{
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    if (m_files->count() > 0)
        RememberCertificate(m_files->currentText());
    if (self)
        CTradeDialog::reject();
}

QLayout* CCertManageDlg::MakeForm()
{
    m_files->setObjectName("certificate");
    m_files->setMinimumWidth(kComboWidth);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow("证书列表:", m_files);
    for (const char* caption : kFieldCaptions)
        form->addRow(caption, m_values.emplace_back(new CColorLabel));
    return form;
}

void CCertManageDlg::ListFiles(const QString& selected)
{
    m_files->clear();
    m_files->addItems(ListCertificates(CertificateDir()));
    m_files->setCurrentText(selected);
    ShowFields();
}

void CCertManageDlg::ShowFields()
{
    const std::optional<certificate_record> record = ReadCertificateFile(CertificateDir() + m_files->currentText());
    const QStringList texts = record ? FieldTexts(*record) : QStringList();
    for (size_t i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(texts.value(i));
}

bool CCertManageDlg::RequireCertificate() const
{
    if (m_files->count() > 0)
        return true;
    TradeMessageBox("运行环境没有可用的证书文件!");
    return false;
}

void CCertManageDlg::ChangePassword()
{
    if (RequireCertificate())
        Modal<CCertChangePasswordDlg>(m_files->currentText(), this).Run();
}

void CCertManageDlg::Import()
{
    const QString folder = BrowseForFolder("请选择欲导入证书所在的目录", this);
    const QStringList names = folder.isEmpty() ? QStringList() : SelectCertificates(kImport, folder, this);
    if (names.isEmpty())
        return;
    const QString summary = CopyFiles(kImport, names, folder, CertificateDir());
    ListFiles(m_files->currentText());
    TradeMessageBox(summary);
}

void CCertManageDlg::Export()
{
    if (!RequireCertificate())
        return;
    const QStringList names = SelectCertificates(kExport, CertificateDir(), this);
    const QString folder = names.isEmpty() ? QString() : BrowseForFolder("请选择证书导出目录", this);
    if (!folder.isEmpty())
        TradeMessageBox(CopyFiles(kExport, names, CertificateDir(), folder));
}

void CCertManageDlg::Delete()
{
    if (!RequireCertificate())
        return;
    const QStringList names = SelectCertificates(kDelete, CertificateDir(), this);
    QStringList titles;
    for (const QString& name : names)
        titles << QFileInfo(name).completeBaseName();
    const trade_message question{"确实要删除证书:" + titles.join("、") + "吗?", "删除证书", TradeButtons::OkCancel,
                                 PromptIcon::Question};
    if (names.isEmpty() || !AskUser(this, question))
        return;

    // Forgetting the remembered one may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    const QString summary = ApplyToFiles(kDelete, names, [](const QString& name) {
        const bool removed = RemoveFile(CertificateDir() + name);
        if (removed && name == RememberedCertificate())
            RememberCertificate({});
        return removed;
    });
    if (self)
        ListFiles(m_files->currentText());
    TradeMessageBox(summary);
}
