#include "trading/login/security/security_service_view.h"

#include "platform/files.h"
#include "platform/format.h"
#include "trading/controls/password_confirm_dlg.h"
#include "trading/login/security/cert_input_dlgs.h"
#include "trading/login/security/security_forms.h"
#include "trading/pages/page_table.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"

#include <QBoxLayout>

using enum SecurityMode;

namespace {

constexpr int kFormWidth = 340;
constexpr char kFetchingText[] = "正在提取安全信息...";
constexpr char kApplyFailedText[] = "申请更高级别的安全服务失败,请稍后再试!";
constexpr char kChangeFailedText[] = "修改认证口令失败,请稍后再试!";
constexpr char kQueryFailedText[] = "查询认证口令失败,请稍后再试!";
constexpr char kDownloadFailedText[] = "下载安全证书失败,请稍后再试!";

struct delivery_texts {
    const char* noCertificate;
    const char* notWritten;
    const char* written;
};

// In the order of Delivery.
constexpr delivery_texts kDeliveryTexts[] = {
    {"生成证书失败,请下载证书!", "生成证书失败,请下载证书!",
     "申请更高级别的安全服务成功!\r\n证书存放路径:%s\r\n(请记住证书密码并妥善保管证书!)\r\n\r\n在不同机器上使用时必须导入证书一次,\r\n证书丢失后必须到营业部重新办理."},
    {kDownloadFailedText, "文件创建失败,请稍后重试!",
     "下载证书成功!\r\n证书存放路径:%s\r\n(请记住证书密码并妥善保管证书!)"},
    {"更新证书失败,请稍后再试!", "文件创建失败,请稍后重试!",
     "证书更新成功!\r\n证书存放路径:%s\r\n(请记住证书密码并妥善保管证书!)"},
};

void ShowError(const QString& text)
{
    TradeMessageBox({text, "错误", TradeButtons::Ok, PromptIcon::Error});
}

security_state& Security()
{
    return CurrentSession().security;
}

bool IsUnderReview(const WtLine& line)
{
    return line.Int(FieldId::PendingReview) != 0;
}

} // namespace

void RegisterSecurityPages()
{
    RegisterPages({PageId::SecurityService}, {MakePage<CSecurityServiceView>});
}

CSecurityServiceView::CSecurityServiceView(PageId id)
    : CTradeView(id), m_applyHigher(MakeTradeButton({}, "applyHigher", this, [this] { SetApplying(true); })),
      m_queryOrDownload(MakeTradeButton({}, "queryOrDownload", this, [this] { QueryOrDownload(); })),
      m_update(MakeTradeButton("更新证书", "updateCertificate", this, [this] { UpdateCertificate(); })),
      m_changeForm(new CChangePassPhraseForm(this)), m_applyForm(new CSecurityApplyForm(this))
{
    // From now on a pass phrase, and a certificate's password, may hold any character.
    g_serverOptions.passPhrase.type = int(CharClass::Any);

    auto* actions = new QHBoxLayout;
    for (CTradeButton* button : {m_applyHigher, m_queryOrDownload, m_update})
        actions->addWidget(button);
    actions->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addLayout(actions);
    for (QWidget* form : QWidgetList{m_changeForm, m_applyForm}) {
        form->setFixedWidth(kFormWidth);
        column->addWidget(form);
    }
    column->addStretch();

    connect(m_applyForm, &CSecurityApplyForm::Submitted, this, &CSecurityServiceView::Apply);
    connect(m_applyForm, &CSecurityApplyForm::Cancelled, this, [this] { SetApplying(false); });
    connect(m_changeForm, &CChangePassPhraseForm::Submitted, this, [this](const auto& before, const auto& after) {
        Request([&] { return SendSecurityService806(before, after, Tag()); }, kChangeFailedText);
    });
    UpdateLayout();
}

void CSecurityServiceView::SetReady(bool ready)
{
    CTradeView::SetReady(ready);
    UpdateLayout();
}

void CSecurityServiceView::ResetInput(bool, bool)
{
    m_changeForm->Clear();
    SetApplying(false);
}

MsgResult CSecurityServiceView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_FETCH_SECURITY_STATUS:
    case UM_PAGE_REFRESH: FetchStatus(); return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

bool CSecurityServiceView::IsStatusFetched() const
{
    return m_fetchedAccount == CurrentSession().account;
}

security_services CSecurityServiceView::Services() const
{
    return {Security().servicesOffered, IsStatusFetched() ? Security().servicesInForce : 0};
}

void CSecurityServiceView::UpdateLayout()
{
    const security_services services = Services();
    const bool fetched = IsStatusFetched();
    m_applyHigher->setText(fetched ? "申请更高级别的安全服务" : kFetchingText);
    m_applyHigher->setVisible(!m_applying && (fetched ? services.CanApplyHigher() : !IsReady()));
    m_queryOrDownload->setText(services.Has(Certificate) ? "下载安全证书" : "查询认证口令");
    m_queryOrDownload->setVisible(!m_applying && (services.Has(Certificate) || services.Has(PassPhrase)));
    m_update->setVisible(!m_applying && services.Has(Certificate) && Security().certificateUpdate);
    for (CTradeButton* button : {m_applyHigher, m_queryOrDownload, m_update})
        button->setEnabled(IsReady());

    m_changeForm->setVisible(!m_applying && services.Offers(PassPhrase));
    m_changeForm->setEnabled(services.UsesPassPhrase());
    m_applyForm->setVisible(m_applying);
}

void CSecurityServiceView::SetApplying(bool applying)
{
    m_applying = applying;
    UpdateLayout();
    if (applying) {
        m_applyForm->Offer(Services());
        return;
    }
    m_applyForm->Clear();
    if (Services().UsesPassPhrase())
        m_changeForm->setFocus();
    else
        (m_applyHigher->isHidden() ? m_queryOrDownload : m_applyHigher)->setFocus();
}

void CSecurityServiceView::Request(const std::function<bool()>& send, const char* failure)
{
    if (!IsReady())
        return;
    const QPointer self(this);
    EndRequest(*this, false);
    if (send() || !self)
        return;
    EndRequest(*this, true);
    ShowError(failure);
}

void CSecurityServiceView::FetchStatus()
{
    if (IsStatusFetched())
        return UpdateLayout();
    ResetInput(false, true);
    Request([this] { return SendSecurityService802(Tag()); }, "确认是否已申请更高级别的安全服务出错,请稍后再试");
}

void CSecurityServiceView::Apply(const security_application& application)
{
    m_appliedPhraseLength = application.passPhrase.length;
    SetApplying(false);
    Request([&] { return SendSecurityService800(application, Tag()); }, kApplyFailedText);
}

void CSecurityServiceView::QueryOrDownload()
{
    if (!Services().Has(Certificate)) {
        const QPointer self(this);
        const bool confirmed = ConfirmTradePassword(ConfirmPurpose::SecurityService, this);
        if (!self)
            return;
        // Asked or not, the pass phrase's own edits come next.
        m_changeForm->setFocus();
        if (confirmed)
            Request([this] { return SendSecurityService808(Tag()); }, kQueryFailedText);
    } else if (Modal<CVerifyCodeDlg> dialog(this); dialog.Run()) {
        Request([this, code = dialog->Code()] { return SendSecurityService810(code, Tag()); }, kDownloadFailedText);
    }
}

void CSecurityServiceView::UpdateCertificate()
{
    if (ConfirmTradePassword(ConfirmPurpose::SecurityService, this))
        Request([this] { return SendSecurityService816(Tag()); }, "更新安全证书失败,请稍后再试!");
}

void CSecurityServiceView::OnAnswer()
{
    using View = CSecurityServiceView;
    static constexpr struct Reader {
        uint16_t kind;
        StructId request;
        void (View::*read)(const WtLine&);
        const char* whenEmpty;
    } kReaders[] = {
        {kSecurityStatusKind, StructId::SecurityStatus, &View::OnStatus,
         "确认是否已申请更高级别的安全服务出错,请稍后再试!"},
        {kApplyPassPhraseKind, StructId::SecurityApply, &View::OnPassPhraseApplied, kApplyFailedText},
        {kChangePassPhraseKind, StructId::ChangePassPhrase, &View::OnPassPhraseChanged, kChangeFailedText},
        {kQueryPassPhraseKind, StructId::QueryPassPhrase, &View::OnPassPhraseTold, kQueryFailedText},
        {kApplyCertificateKind, StructId::SecurityApply, &View::OnCertificateApplied, kApplyFailedText},
        {kDownloadCertificateKind, StructId::DownloadCertificate, &View::OnCertificateDownloaded, kApplyFailedText},
        {kUpdateCertificateKind, StructId::DownloadCertificate, &View::OnCertificateUpdated,
         "更新证书失败,请稍后再试!"},
    };

    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    EndRequest(*this, true);
    if (!answer || answer->session != g_nKhhIndex)
        return;
    const Reader* reader = std::ranges::find(kReaders, answer->kind, &Reader::kind);
    if (reader == std::end(kReaders))
        return;
    if (answer->data.isEmpty())
        return ShowError(reader->whenEmpty);
    const std::optional<CWtCommon> record = answer->Record(AnswerOf(reader->request));
    if (!record) {
        // The change may have been made: what was typed for it is not offered again.
        if (answer->kind == kChangePassPhraseKind)
            ResetInput(false, true);
        return TradeMessageBox("创建字典数据错误!");
    }
    if (record->GetReturnNo() != CWtCommon::kSuccess)
        return TradeMessageBox(record->GetErrmsg(), PromptIcon::Warning);
    (this->*reader->read)(record->FirstLine());
}

void CSecurityServiceView::OnStatus(const WtLine& line)
{
    RecordServices(line);
    const security_state& security = Security();
    if (security.certificateReady)
        TradeMessageBox("您申请的证书已经支持下载,请按提示操作.");
    else if (security.mustApply && !security.certificateExpiring)
        ShowPrompt({"提示", MustApplyText(security, IsUnderReview(line))});
    // While a higher service can be had, the page starts on the application for it.
    if (!m_applyHigher->isHidden())
        m_applyHigher->setFocus();
}

void CSecurityServiceView::OnPassPhraseApplied(const WtLine& line)
{
    RecordServices(line);
    if (!Services().Has(PassPhrase))
        return ShowError(kApplyFailedText);
    Security().mustApply = false;
    TradeMessageBox(Services().Offers(Certificate)
                        ? Format("申请认证口令成功!\r\n认证口令:%s", QString(m_appliedPhraseLength, '*'))
                        : "申请认证口令成功!");
}

void CSecurityServiceView::OnPassPhraseChanged(const WtLine&)
{
    ResetInput(false, true);
    TradeMessageBox("口令已修改,请记住新口令");
}

void CSecurityServiceView::OnPassPhraseTold(const WtLine& line)
{
    m_changeForm->setFocus();
    TradeMessageBox(Format("查询认证口令成功.您当前的口令为:%s", line.GetItemValueFromID(FieldId::PassPhrase)));
}

void CSecurityServiceView::OnCertificateApplied(const WtLine& line)
{
    RecordServices(line);
    if (IsUnderReview(line))
        TradeMessageBox("数字证书已经申请成功,但尚未完成审核,正在等待审核完成后重新下载!\r\n");
    else
        StoreCertificate(line, Delivery::Application);
}

void CSecurityServiceView::OnCertificateDownloaded(const WtLine& line)
{
    if (IsUnderReview(line))
        return TradeMessageBox("正在等待证书审核,请稍候重试.");
    const QPointer self(this);
    const trade_message question{"安全证书已存在,是否要覆盖原证书?", "提示", TradeButtons::YesNo, PromptIcon::Question};
    if (!FileExists(CertificatePathOf(CurrentSession())) || AskUser(this, question))
        StoreCertificate(line, Delivery::Download);
    else if (self)
        TradeMessageBox("证书下载已取消");
}

void CSecurityServiceView::OnCertificateUpdated(const WtLine& line)
{
    StoreCertificate(line, Delivery::Update);
}

void CSecurityServiceView::RecordServices(const WtLine& line)
{
    m_fetchedAccount = CurrentSession().account;
    Security().servicesInForce = line.Int(FieldId::SecurityLevel);
    SetApplying(false);
}

void CSecurityServiceView::StoreCertificate(const WtLine& line, Delivery delivery)
{
    const delivery_texts& texts = kDeliveryTexts[int(delivery)];
    const std::optional<certificate_record> record = MakeCertificate(CurrentSession(), line);
    if (!record)
        return ShowError(texts.noCertificate);

    using Cancelling = CCertPasswordDlg::Cancelling;
    Modal<CCertPasswordDlg> dialog(delivery == Delivery::Update ? Cancelling::Refused : Cancelling::Allowed, this);
    if (!dialog.Run()) {
        if (dialog.Exists())
            TradeMessageBox("没有输入证书密码,不能生成证书,请稍后再下载证书!");
        return;
    }
    const QString path = CertificatePathOf(CurrentSession());
    if (!WriteCertificateFile(path, *record, dialog->Password()))
        return ShowError(texts.notWritten);
    if (delivery != Delivery::Update)
        DeleteSessionCertificate(CurrentSession());
    Security().mustApply = false;

    // Before the user is told: the file holds the new certificate now, and the centre must not wait to hear so.
    Request(
        [&] {
            const bool sent = SendSecurityService812(Tag());
            if (sent && delivery == Delivery::Update)
                Security().certificateUpdate = false;
            return sent;
        },
        "证书下载确认请求发送失败.请稍后重试.");
    TradeMessageBox(Format(texts.written, path));
}
