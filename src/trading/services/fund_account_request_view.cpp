#include "trading/services/fund_account_request_view.h"

#include "trading/controls/edit_helpers.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/services/opening_companies.h"
#include "trading/services/page_request.h"
#include "trading/session/messages.h"
#include "trading/session/requester.h"
#include "trading/session/requests/fund_requests.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kFieldWidth = 200;

void ShowWarning(const QString& text)
{
    TradeMessageBox(text, PromptIcon::Warning);
}

} // namespace

CFundAccountRequestView::CFundAccountRequestView(PageId id)
    : CTradeView(id), m_company(new QComboBox(this)), m_name(new QLineEdit(this)), m_idNumber(new QLineEdit(this)),
      m_phone(new QLineEdit(this)), m_mobile(new QLineEdit(this)), m_email(new QLineEdit(this)),
      m_companyAccount(new QLineEdit(this)), m_submit(MakeTradeButton("开 户", "submit", this, [this] { Submit(); }))
{
    struct row {
        QWidget* field;
        const char* name;
        const char* caption;
        const char* note;
    };
    const row rows[] = {
        {m_name, "name", "用户姓名:", "填开户时的姓名"}, {m_idNumber, "idNumber", "证件号码:", "填开户时的证件号码"},
        {m_phone, "phone", "联系电话:", nullptr},        {m_mobile, "mobile", "手机号码:", "如有多个,请空格隔开"},
        {m_email, "email", "电子邮箱:", nullptr},
    };
    // The short form asks only for the company and the account that the customer has with it.
    const bool brief = g_serverOptions.simpleFundAccountForm;
    m_company->setObjectName("company");
    m_company->setMinimumWidth(kFieldWidth);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel("基金公司:", this), 0, 0);
    grid->addWidget(m_company, 0, 1);
    std::vector<QWidget*> chain{m_company};
    for (int place = 1; const row& row : rows) {
        row.field->setObjectName(row.name);
        row.field->setFixedWidth(kFieldWidth);
        if (brief) {
            row.field->hide();
            row.field->setEnabled(false);
            continue;
        }
        grid->addWidget(new QLabel(row.caption, this), place, 0);
        grid->addWidget(row.field, place, 1);
        if (row.note)
            grid->addWidget(new QLabel(row.note, this), place, 2);
        chain.push_back(row.field);
        ++place;
    }
    m_companyAccount->setObjectName("companyAccount");
    m_companyAccount->setFixedWidth(kFieldWidth);
    auto* group = new QGroupBox(this);
    auto* inGroup = new QGridLayout(group);
    inGroup->addWidget(new QLabel("原基金帐号:", group), 0, 0);
    inGroup->addWidget(m_companyAccount, 0, 1);
    auto* note = new QLabel(
        "如您已在别的金融机构开通了该基金公司的帐号,请输入您的原有帐号,新开基金帐号不需要输入此项数据", group);
    note->setWordWrap(true);
    inGroup->addWidget(note, 1, 0, 1, 2);
    grid->addWidget(group, grid->rowCount(), 0, 1, 3);
    grid->addWidget(m_submit, grid->rowCount(), 1, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->addLayout(grid);
    column->addStretch();
    chain.push_back(m_companyAccount);
    ChainFields(chain, [this] { Submit(); }, {Qt::Key_Tab});
    // An ID number is digits and an X, typed as they are whatever state the input method is in.
    SwitchImeOff(*m_idNumber);
}

void CFundAccountRequestView::EnableActions(bool enable)
{
    m_submit->setEnabled(enable);
}

void CFundAccountRequestView::ResetInput(bool, bool)
{
    for (QLineEdit* edit : {m_name, m_idNumber, m_phone, m_mobile, m_email, m_companyAccount})
        edit->clear();
}

MsgResult CFundAccountRequestView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED: OnActivated(); return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    case UM_REQUEST_ENDED: m_company->setFocus(); break;
    }
    return CTradeView::ProcessMsg(message, wParam, lParam);
}

void CFundAccountRequestView::OnActivated()
{
    if (IsRequestBusy())
        return;
    if (m_companiesOf != CurrentSession().account) {
        if (CurrentSession().openingCompanies.empty()) {
            if (!SendFromPage(*this, [&] { return RequestOpeningCompanies(Tag()); }))
                ShowWarning("基金公司信息查询失败!");
            return;
        }
        FillCompanyCombo(*m_company, [](const QString&) { return true; });
        m_companiesOf = CurrentSession().account;
    }
    m_company->setFocus();
}

void CFundAccountRequestView::Submit()
{
    if (!IsReady())
        return;
    if (!g_serverOptions.simpleFundAccountForm) {
        const std::pair<QLineEdit*, const char*> required[] = {
            {m_name, "开户姓名"}, {m_idNumber, "证件号码"}, {m_phone, "联系电话"}, {m_mobile, "手机号码"}};
        for (const auto& [edit, name] : required)
            if (!RequireInput(*edit, name))
                return;
    }
    const fund_account_form form{.submit = true,
                                 .company = ChosenCompany(*m_company),
                                 .companyAccount = m_companyAccount->text(),
                                 .name = m_name->text(),
                                 .documentNumber = m_idNumber->text(),
                                 .email = m_email->text(),
                                 .phone = m_phone->text(),
                                 .mobile = m_mobile->text()};
    if (!SendFromPage(*this, [&] { return SendFundAccountForm(form, Tag()); }))
        ShowWarning("基金开户请求提交失败!");
}

void CFundAccountRequestView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer)
        return;
    if (answer->kind == kOpeningCompaniesKind) {
        if (TakeCompanyPage(*this, *answer)) {
            FillCompanyCombo(*m_company, [](const QString&) { return true; });
            m_companiesOf = CurrentSession().account;
        }
        return;
    }
    EndRequest(*this, true);
    if (answer->kind != kFundAccountFormKind)
        return;
    const std::optional<CWtCommon> record = answer->Record(AnswerOf(StructId::FundAccountForm));
    if (!record)
        return ShowWarning("基金开户失败!创建字典数据失败!");
    ShowWarning(record->GetReturnNo() != CWtCommon::kSuccess ? ReasonOf(*record, "基金开户失败!")
                                                             : QString("基金开户成功!"));
}
