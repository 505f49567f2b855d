#include "trading/login/security/cert_input_dlgs.h"

#include "libs/skin/color_label.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/safe_edit.h"
#include "trading/login/security/certificate_file.h"
#include "trading/session/environment.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPointer>

namespace {

constexpr int kMaxChangedPasswordLength = 10;
constexpr int kInputWidth = 180;

} // namespace

bool IsBlank(const CSafeEdit& edit)
{
    return std::ranges::all_of(UnsealedPassword(edit.GetSealedText()).Bytes(), [](char c) { return c == ' '; });
}

CCertPasswordDlg::CCertPasswordDlg(Cancelling cancelling, QWidget* parent)
    : CTradeDialog("证书密码", parent), m_cancelling(cancelling), m_password(MakeSafeEdit("password")),
      m_confirmation(MakeSafeEdit("confirmation"))
{
    m_password->SetLimits(g_serverOptions.passPhrase);
    m_password->setMinimumWidth(kInputWidth);
    m_confirmation->SetLimits(g_serverOptions.passPhrase);
    auto* form = new QFormLayout;
    form->addRow("请输入证书密码:", m_password);
    form->addRow("请确认证书密码:", m_confirmation);

    QWidgetList buttons{MakeOkButton()};
    if (cancelling == Cancelling::Allowed)
        buttons << MakeCancelButton();
    QBoxLayout* column = MakeColumn();
    column->addLayout(form);
    column->addLayout(MakeButtonRow({MakeKeyboardButton()}, buttons));
    ChainFields({m_password, m_confirmation}, [this] { accept(); }, {Qt::Key_Tab, Qt::Key_Down});
}

sealed_password CCertPasswordDlg::Password() const
{
    return m_password->GetSealedText();
}

void CCertPasswordDlg::accept()
{
    if (IsBlank(*m_password))
        return RefuseInput(m_password, "请输入证书密码!");
    if (IsBlank(*m_confirmation))
        return RefuseInput(m_confirmation, "请确认证书密码!");
    if (!RefuseMisfit(*m_password) || !RefuseMisfit(*m_confirmation))
        return;
    if (m_confirmation->MatchesSealed(Password()))
        return CTradeDialog::accept();
    m_password->Clear();
    m_confirmation->Clear();
    RefuseInput(m_password, "两次输入的证书密码不一致,请重新输入!");
}

void CCertPasswordDlg::reject()
{
    if (m_cancelling == Cancelling::Allowed)
        CTradeDialog::reject();
}

CCertChangePasswordDlg::CCertChangePasswordDlg(const QString& fileName, QWidget* parent)
    : CTradeDialog("修改证书密码", parent), m_files(new QComboBox(this)), m_old(MakeSafeEdit("oldPassword")),
      m_new(MakeSafeEdit("newPassword")), m_confirmation(MakeSafeEdit("confirmation")), m_status(MakeStatusLine({}))
{
    m_files->setObjectName("certificate");
    m_files->setMinimumWidth(kInputWidth);
    m_files->addItems(ListCertificates(CertificateDir()));
    m_files->setCurrentText(fileName);
    for (CSafeEdit* edit : {m_old, m_new, m_confirmation})
        edit->SetLimits(kMaxChangedPasswordLength, CharClass::Any);

    auto* form = new QFormLayout;
    form->addRow("证 书 列  表:", m_files);
    form->addRow("请输入旧密码:", m_old);
    form->addRow("请输入新密码:", m_new);
    form->addRow("请确认新密码:", m_confirmation);
    const QWidgetList buttons{MakeOkButton("修 改"), MakeCancelButton("返 回")};
    QBoxLayout* column = MakeColumn();
    column->addLayout(form);
    column->addWidget(m_status);
    column->addLayout(MakeButtonRow({MakeKeyboardButton()}, buttons));

    ChainFields({m_files, m_old, m_new, m_confirmation}, [this] { accept(); });
    connect(m_files, &QComboBox::activated, this, &CCertChangePasswordDlg::Reset);
    Reset();
}

void CCertChangePasswordDlg::accept()
{
    if (m_old->IsEmpty())
        return AskAgain(m_old, "请输入旧密码!");
    if (m_new->IsEmpty())
        return AskAgain(m_new, "请输入新密码!");
    if (m_confirmation->IsEmpty())
        return AskAgain(m_confirmation, "请输入确认密码!");
    if (!m_confirmation->MatchesSealed(m_new->GetSealedText())) {
        m_confirmation->Clear();
        return AskAgain(m_new, "两次输入的新密码不一致!");
    }
    const QString path = CertificateDir() + m_files->currentText();
    // The change may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    const QString problem = ChangeCertificatePassword(path, m_old->GetSealedText(), m_new->GetSealedText());
    if (!problem.isEmpty())
        return self ? AskAgain(m_old, problem) : TradeMessageBox(problem, PromptIcon::Warning);
    if (self)
        Reset();
    TradeMessageBox("密码已修改，请记住新密码!");
}

void CCertChangePasswordDlg::Reset()
{
    m_new->Clear();
    m_confirmation->Clear();
    AskAgain(m_old, "就绪.");
}

void CCertChangePasswordDlg::AskAgain(CSafeEdit* edit, const QString& reason)
{
    edit->Clear();
    edit->setFocus();
    m_status->SetText(reason);
}

CVerifyCodeDlg::CVerifyCodeDlg(QWidget* parent) : CTradeDialog("请输入验证码", parent), m_code(new QLineEdit(this))
{
    m_code->setObjectName("code");
    m_code->setMaxLength(kCodeLength);
    SwitchImeOff(*m_code);
    auto* form = new QFormLayout;
    form->addRow(new QLabel("请输入申请数字证书时返回的验证码："));
    form->addRow("证书验证码:", m_code);
    QBoxLayout* column = MakeColumn();
    column->addLayout(form);
    column->addLayout(MakeButtonRow({}, {MakeOkButton()}));
}

QString CVerifyCodeDlg::Code() const
{
    return m_code->text();
}

void CVerifyCodeDlg::accept()
{
    if (Code().size() == kCodeLength)
        CTradeDialog::accept();
    else
        RefuseInput(m_code, Code().isEmpty() ? "请输入验证码" : "验证码长度不正确");
}
