#include "trading/login/security/security_forms.h"

#include "libs/skin/color_label.h"
#include "libs/skin/soft_keyboard.h"
#include "platform/format.h"
#include "trading/controls/safe_edit.h"
#include "trading/controls/trade_dialog.h"
#include "trading/login/security/cert_input_dlgs.h"
#include "trading/session/rules/password_rules.h"

#include <QFormLayout>
#include <QRadioButton>

namespace {

constexpr char kMismatchOfChange[] = "两次输入的口令不一致，请重新输入!";
constexpr char kMismatchOfApplication[] = "两次输入的密码不一致，请重新输入!";
constexpr char kPassPhraseQuestion[] =
    "系统将提交认证口令申请,这个过程可能需要几十秒钟,请牢记您填写的认证\r\n口令,如果您忘记了密码,请到营业大厅办理挂失手续\r\n\r\n你确定申请更高级别的安全服务吗?\r\n";
constexpr char kCertificateQuestion[] =
    "系统将提交数字证书申请,数字证书只有在被审核后才能使用,在未被审核\r\n前,系统将拒绝登录,请牢记您的验证码\r\n\r\n                        【 %s 】\r\n\r\n您在下载数字证书时,将需要使用该验证码这个过程可能需要几十秒钟,\r\n如果您所在的营业部提供安全审核服务,请带上您的身份证到营业大厅确认\r\n申请,但将为您提供更加可靠的安全保证。\r\n\r\n你确定申请更高级别的安全服务吗?\r\n";

CSafeEdit* MakePhraseEdit(const QString& name, QWidget* parent)
{
    auto* edit = new CSafeEdit(parent);
    edit->setObjectName(name);
    edit->SetLimits(g_serverOptions.passPhrase.maxLength, CharClass::Any);
    return edit;
}

QLayout* MakeRow(QWidget* first, QWidget* second)
{
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch();
    return row;
}

bool IsTooSimple(const CSafeEdit& edit)
{
    return g_serverOptions.refuseWeakPassPhrase && IsPasswordSimple(edit.GetSealedText());
}

// When they differ, empties both and tells the user.
bool CheckConfirmation(CSafeEdit* phrase, CSafeEdit* confirmation, const QString& mismatch)
{
    if (confirmation->MatchesSealed(phrase->GetSealedText()))
        return true;
    phrase->Clear();
    confirmation->Clear();
    RefuseInput(phrase, mismatch, PromptIcon::Warning);
    return false;
}

} // namespace

CChangePassPhraseForm::CChangePassPhraseForm(QWidget* parent)
    : QGroupBox("修改认证口令", parent), m_old(MakePhraseEdit("oldPhrase", this)),
      m_new(MakePhraseEdit("newPhrase", this)), m_confirmation(MakePhraseEdit("newPhraseAgain", this))
{
    setObjectName("changeForm");
    // No focus proxy: the group would count as focused and get a focus frame round its title. Given the focus, the
    // group hands it to its first edit.
    for (CSafeEdit* edit : {m_old, m_new, m_confirmation})
        m_softKeys.Add(edit);
    CTradeButton* keyboard =
        MakeTradeButton("密码键盘", "keyboard", this, [this] { m_softKeys.Switch(findChild<QWidget*>("keyboard")); });

    auto* form = new QFormLayout(this);
    form->addRow("请输入原口令:", m_old);
    form->addRow("请输入新口令:", m_new);
    form->addRow("请确认新口令:", m_confirmation);
    form->addRow("", MakeRow(MakeTradeButton("确  定", "change", this, [this] { Submit(); }), keyboard));
    ChainFields({m_old, m_new, m_confirmation}, [this] { Submit(); });
}

void CChangePassPhraseForm::Clear()
{
    for (CSafeEdit* edit : {m_old, m_new, m_confirmation})
        edit->Clear();
}

MsgResult CChangePassPhraseForm::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message == UM_SOFTKEY_INPUT)
        m_softKeys.OnInput(wParam, lParam);
    return 0;
}

void CChangePassPhraseForm::Submit()
{
    if (m_old->IsEmpty())
        return RefuseInput(m_old, "请输入原口令!");
    if (IsBlank(*m_new))
        return RefuseInput(m_new, "请输入新口令!");
    if (IsBlank(*m_confirmation))
        return RefuseInput(m_confirmation, "请确认新口令!");
    if (!CheckConfirmation(m_new, m_confirmation, kMismatchOfChange))
        return;
    if (IsTooSimple(*m_new))
        return RefuseInput(m_new, "新口令过于简单或太有规律!请重新设定.");
    emit Submitted(m_old->GetSealedText(), m_new->GetSealedText());
}

CSecurityApplyForm::CSecurityApplyForm(QWidget* parent)
    : QGroupBox("申请更高级别安全服务", parent), m_forPassPhrase(new QRadioButton("申请认证口令", this)),
      m_forCertificate(new QRadioButton("申请数字证书", this)), m_form(new QFormLayout(this)),
      m_phrase(MakePhraseEdit("phrase", this)), m_confirmation(MakePhraseEdit("phraseAgain", this)),
      m_code(new QLineEdit(this)), m_note(&(new CColorLabel(this))->SetTextColor(Qt::blue))
{
    m_forPassPhrase->setObjectName("forPassPhrase");
    m_forCertificate->setObjectName("forCertificate");
    m_code->setObjectName("applicationCode");
    m_code->setReadOnly(true);
    CTradeButton* apply = MakeTradeButton("确  定", "apply", this, [this] { Submit(); });

    m_form->addRow(MakeRow(m_forPassPhrase, m_forCertificate));
    m_form->addRow("设置口令:", m_phrase);
    m_form->addRow("确认口令:", m_confirmation);
    m_form->addRow("验证码", m_code);
    m_form->addRow(m_note);
    m_form->addRow(MakeRow(apply, MakeTradeButton("取消", "cancelApply", this, [this] { emit Cancelled(); })));

    ChainFields({m_phrase, m_confirmation}, [this] { Submit(); }, {Qt::Key_Down});
    for (const QRadioButton* kind : {m_forPassPhrase, m_forCertificate})
        connect(kind, &QRadioButton::clicked, this, &CSecurityApplyForm::OnKindChosen);
}

void CSecurityApplyForm::Offer(const security_services& services)
{
    m_forPassPhrase->setEnabled(services.Offers(SecurityMode::PassPhrase));
    m_forCertificate->setEnabled(services.Offers(SecurityMode::Certificate));
    (services.CanApplyFor(SecurityMode::Certificate) ? m_forCertificate : m_forPassPhrase)->setChecked(true);
    OnKindChosen();
}

void CSecurityApplyForm::Clear()
{
    m_phrase->Clear();
    m_confirmation->Clear();
    m_code->clear();
}

void CSecurityApplyForm::OnKindChosen()
{
    const bool certificate = m_forCertificate->isChecked();
    Clear();
    m_form->setRowVisible(m_phrase, !certificate);
    m_form->setRowVisible(m_confirmation, !certificate);
    m_form->setRowVisible(m_code, certificate);
    m_note->setText(certificate ? "* 请牢记验证码,下载证书需要提交验证码" : "* 请牢记并不要泄漏初始化口令");
    if (certificate) {
        m_code->setText(DrawApplicationCode());
        m_forCertificate->setFocus();
    } else {
        m_phrase->setFocus();
    }
}

void CSecurityApplyForm::Submit()
{
    const bool certificate = m_forCertificate->isChecked();
    if (!certificate && !CheckPassPhrase())
        return;
    const security_application application{certificate ? SecurityMode::Certificate : SecurityMode::PassPhrase,
                                           m_phrase->GetSealedText(), m_code->text()};
    const trade_message question{certificate ? Format(kCertificateQuestion, m_code->text()) : kPassPhraseQuestion,
                                 "确认", TradeButtons::OkCancel, PromptIcon::Question,
                                 certificate ? MessageTiming::MinimumReadingTime : MessageTiming::Normal};
    if (AskUser(this, question))
        emit Submitted(application);
}

bool CSecurityApplyForm::CheckPassPhrase()
{
    m_phrase->setFocus();
    if (m_phrase->IsEmpty()) {
        TradeMessageBox({"认证口令不能为空,请填写默认的认证口令", "确认", TradeButtons::Ok, PromptIcon::Question});
        return false;
    }
    if (!CheckConfirmation(m_phrase, m_confirmation, kMismatchOfApplication))
        return false;
    if (!IsTooSimple(*m_phrase))
        return true;
    TradeMessageBox("认证口令过于简单或太有规律!请重新设定.");
    return false;
}
