#include "trading/services/fund_account_open_view.h"

#include "platform/format.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/services/opening_companies.h"
#include "trading/services/page_request.h"
#include "trading/session/environment.h"
#include "trading/session/messages.h"
#include "trading/session/requester.h"
#include "trading/session/requests/fund_requests.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kFieldWidth = 170;
// The companies whose shareholder codes go with an application: of Shenzhen, and of Shanghai.
constexpr char kShenzhenCompany[] = "000099";
constexpr char kShanghaiCompany[] = "000019";

void ShowWarning(const QString& text)
{
    TradeMessageBox(text, PromptIcon::Warning);
}

// A choice's value is its place plus one.
QString ValueOf(const QComboBox& choice)
{
    return QString::number(choice.currentIndex() + 1);
}

void SelectValue(QComboBox& choice, int value)
{
    choice.setCurrentIndex(value >= 1 && value <= choice.count() ? value - 1 : 0);
}

} // namespace

CFundAccountOpenView::CFundAccountOpenView(PageId id)
    : CTradeView(id), m_customerNumber(new QLabel(this)), m_name(new QLabel(this)), m_nameEdit(AddEdit("nameEdit", 0)),
      m_idNumber(new QLabel(this)), m_idEdit(AddEdit("idEdit", 29)), m_companyLabel(new QLabel(this)),
      m_company(AddChoice("company", {})), m_holderLabel(new QLabel("股东代码:", this)),
      m_holder(AddChoice("holder", {})),
      m_statementDelivery(AddChoice("statementDelivery", {"不寄送", "按月寄送", "按季寄送", "半年寄送", "一年寄送"})),
      m_sex(AddChoice("sex", {"男", "女"})),
      m_openingKind(AddChoice("openingKind", {"首次开设TA帐号", "已经其他渠道开户"})),
      m_companyAccountLabel(new QLabel(this)), m_companyAccount(AddEdit("companyAccount", 24)),
      m_email(AddEdit("email", 30)), m_address(AddEdit("address", 41)), m_mobile(AddEdit("mobile", 20)),
      m_postcode(AddEdit("postcode", 6)), m_phone(AddEdit("phone", 20)), m_workPhone(AddEdit("workPhone", 20)),
      m_homePhone(AddEdit("homePhone", 20)), m_fax(AddEdit("fax", 20)),
      m_occupation(AddChoice("occupation", {"01-工程师", "01-公务员", "02-学生", "03-待业", "04-其他"})),
      m_education(
          AddChoice("education", {"01-研究生", "02-本科", "03-专科", "04-高中", "05-初中", "06-小学", "07-其他"})),
      m_annualIncome(AddEdit("annualIncome", 0)),
      m_submit(MakeTradeButton("开 户", "submit", this, [this] { Submit(); }))
{
    m_customerNumber->setObjectName("customerNumber");
    m_name->setObjectName("name");
    m_idNumber->setObjectName("idNumber");
    m_companyLabel->setText(ForWealth() ? "产品公司:" : "基金公司:");
    m_companyAccountLabel->setText(ForWealth() ? "理财帐号:" : "基金帐号:");
    m_companyAccount->setEnabled(false);
    m_company->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ValidateEditInput(*m_postcode, InputClass::Digits, 0, Misfit::Kept);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const auto place = [&](int row, int column, const QString& caption, QWidget* field, QWidget* second = nullptr) {
        grid->addWidget(new QLabel(caption, this), row, column * 2);
        auto* cell = new QHBoxLayout;
        cell->setSpacing(0);
        cell->addWidget(field);
        if (second)
            cell->addWidget(second);
        cell->addStretch();
        grid->addLayout(cell, row, column * 2 + 1);
    };
    place(0, 0, "客 户 号:", m_customerNumber);
    place(1, 0, "股东姓名:", m_name, m_nameEdit);
    place(2, 0, "身 份 证:", m_idNumber, m_idEdit);
    grid->addWidget(m_companyLabel, 3, 0);
    grid->addWidget(m_company, 3, 1);
    grid->addWidget(m_holderLabel, 4, 0);
    grid->addWidget(m_holder, 4, 1);
    place(5, 0, "帐单方式:", m_statementDelivery);
    place(6, 0, "性  别:", m_sex);
    place(7, 0, "开户标志:", m_openingKind);
    grid->addWidget(m_companyAccountLabel, 8, 0);
    grid->addWidget(m_companyAccount, 8, 1);
    place(0, 1, "电子邮箱:", m_email);
    place(1, 1, "*详细地址:", m_address);
    place(2, 1, "手机号码:", m_mobile);
    place(3, 1, "*邮政编码:", m_postcode);
    place(4, 1, "联系电话:", m_phone);
    place(5, 1, "单位电话:", m_workPhone);
    place(6, 1, "住宅电话:", m_homePhone);
    place(7, 1, "传    真:", m_fax);
    place(8, 1, "职    业:", m_occupation);
    place(9, 1, "教育程度:", m_education);
    place(10, 1, "年薪收入:", m_annualIncome);
    grid->addWidget(m_submit, 11, 3, Qt::AlignLeft);
    grid->setColumnStretch(4, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addLayout(grid);
    column->addStretch();

    connect(m_company, &QComboBox::activated, this, &CFundAccountOpenView::OnCompanyChosen);
    connect(m_openingKind, &QComboBox::activated, this, [this](int kind) { m_companyAccount->setEnabled(kind == 1); });
    ChainFields({m_nameEdit, m_idEdit, m_company, m_statementDelivery, m_sex, m_openingKind, m_companyAccount, m_email,
                 m_address, m_mobile, m_postcode, m_phone, m_workPhone, m_homePhone, m_fax, m_occupation, m_education,
                 m_annualIncome},
                [this] { Submit(); });
    ShowIdentity(false);
    OnCompanyChosen();
}

QComboBox* CFundAccountOpenView::AddChoice(const QString& name, const QStringList& entries)
{
    auto* choice = new QComboBox(this);
    choice->setObjectName(name);
    choice->setMinimumWidth(kFieldWidth);
    choice->addItems(entries);
    return choice;
}

QLineEdit* CFundAccountOpenView::AddEdit(const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setFixedWidth(kFieldWidth);
    // The widths are the centre's, in GBK bytes; a field with a class of its own keeps the length in characters.
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
        LimitGbkWidth(*edit, maxLength);
    }
    return edit;
}

void CFundAccountOpenView::EnableActions(bool enable)
{
    m_submit->setEnabled(enable);
}

void CFundAccountOpenView::ResetInput(bool, bool)
{
    m_submitting = false;
    for (QLineEdit* edit : {m_companyAccount, m_email, m_address, m_mobile, m_postcode, m_phone, m_workPhone,
                            m_homePhone, m_fax, m_annualIncome})
        edit->clear();
    m_sex->setCurrentIndex(0);
}

MsgResult CFundAccountOpenView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED:
        if (!IsRequestBusy())
            m_company->setFocus();
        return 0;
    case UM_PAGE_REFRESH: OnRefresh(); return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    case UM_REQUEST_ENDED: m_company->setFocus(); break;
    }
    return CTradeView::ProcessMsg(message, wParam, lParam);
}

void CFundAccountOpenView::OnRefresh()
{
    if (!IsReady())
        return;
    m_customerNumber->setText(CurrentSession().account);
    m_name->setText(CurrentSession().customerName);
    if (m_companiesOf == CurrentSession().account)
        return Query();
    if (CurrentSession().openingCompanies.empty()) {
        if (!SendFromPage(*this, [&] { return RequestOpeningCompanies(Tag()); }))
            ShowWarning("基金公司信息查询失败!");
        return;
    }
    FillCompanies();
    Query();
}

void CFundAccountOpenView::FillCompanies()
{
    // The edition's settings tell which companies sell wealth products rather than funds.
    const bool filtered = g_edition == Edition::Yotr;
    FillCompanyCombo(*m_company, [this, filtered](const QString& code) {
        if (!filtered)
            return true;
        return ForWealth() ? g_serverOptions.wealthCompanies.contains(code)
                           : !g_serverOptions.excludedWealthCompanies.contains(code);
    });
    if (m_company->count() > 0)
        m_companiesOf = CurrentSession().account;
    m_company->setFocus();
    OnCompanyChosen();
}

void CFundAccountOpenView::OnCompanyChosen()
{
    const QString company = ChosenCompany(*m_company);
    const bool shenzhen = company == kShenzhenCompany;
    const bool shanghai = company == kShanghaiCompany;
    m_holder->clear();
    m_holder->addItem("请选择股东代码(可不填)", -1);
    const std::vector<holder_entry>& holders = CurrentSession().holders.entries;
    for (size_t index = 0; (shenzhen || shanghai) && index < holders.size() && !holders[index].code.isEmpty();
         ++index) {
        const AccountType type = holders[index].type;
        const bool ofShenzhen = type == AccountType::ShenzhenA || type == AccountType::ShenzhenB;
        const bool ofShanghai = type == AccountType::ShanghaiA || type == AccountType::ShanghaiB;
        if ((shenzhen && ofShenzhen) || (shanghai && ofShanghai))
            m_holder->addItem(holders[index].code, int(index));
    }
    m_holderLabel->setEnabled(shenzhen || shanghai);
    m_holder->setEnabled(shenzhen || shanghai);
}

void CFundAccountOpenView::Query()
{
    m_submitting = false;
    Send({});
}

void CFundAccountOpenView::Submit()
{
    if (!IsReady())
        return;
    m_address->setText(m_address->text().trimmed());
    if (m_address->text().isEmpty())
        return RefuseInput(m_address, "请输入详细地址!");
    m_postcode->setText(m_postcode->text().trimmed());
    if (m_postcode->text().isEmpty())
        return RefuseInput(m_postcode, "请输入邮政编码!");
    if (!RefuseMisfit(*m_postcode, "邮政编码只能由数字组成!"))
        return;

    const int holderIndex = m_holder->currentData().toInt();
    const std::vector<holder_entry>& holders = CurrentSession().holders.entries;
    const bool withHolder = holderIndex >= 0 && size_t(holderIndex) < holders.size();
    fund_account_form form{.submit = true,
                           .company = ChosenCompany(*m_company),
                           .openingKind = QString::number(m_openingKind->currentIndex()),
                           .companyAccount = m_companyAccount->isEnabled() ? m_companyAccount->text() : QString(),
                           .holder = withHolder ? shareholder(holders[holderIndex]) : shareholder(),
                           .name = m_nameEdit->isHidden() ? m_name->text() : m_nameEdit->text(),
                           .sex = QString::number(m_sex->currentIndex()),
                           .documentNumber = m_idEdit->isHidden() ? m_idNumber->text() : m_idEdit->text(),
                           .address = m_address->text(),
                           .postcode = m_postcode->text(),
                           .email = m_email->text(),
                           .phone = m_phone->text(),
                           .mobile = m_mobile->text(),
                           .homePhone = m_homePhone->text(),
                           .workPhone = m_workPhone->text(),
                           .fax = m_fax->text(),
                           .education = ValueOf(*m_education),
                           .occupation = ValueOf(*m_occupation),
                           .statementDelivery = ValueOf(*m_statementDelivery),
                           .customerData = m_customerData};
    m_submitting = true;
    Send(form);
}

void CFundAccountOpenView::Send(const fund_account_form& form)
{
    if (!SendFromPage(*this, [&] { return SendFundAccountForm(form, Tag()); }))
        ShowWarning(Format("%s请求提交失败!", Title()));
}

void CFundAccountOpenView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer)
        return;
    if (answer->kind == kOpeningCompaniesKind) {
        if (TakeCompanyPage(*this, *answer)) {
            FillCompanies();
            Query();
        }
        return;
    }
    EndRequest(*this, true);
    if (answer->kind != kFundAccountFormKind)
        return;
    const std::optional<CWtCommon> record = answer->Record(AnswerOf(StructId::FundAccountForm));
    if (!record)
        return ShowWarning(Format("%s失败!创建字典数据失败!", Title()));
    if (record->GetReturnNo() != CWtCommon::kSuccess)
        return ShowWarning(Format("%s失败!%s", Title(), record->GetErrmsg()));
    if (std::exchange(m_submitting, false)) {
        // The fund pages fetch their lists afresh, the new account among them.
        if (g_edition == Edition::Yotr)
            g_sessions.at(answer->session).fundLists.clear();
        return TradeMessageBox(Format("%s请求提交成功!", Title()));
    }
    if (answer->session == g_nKhhIndex)
        ShowCustomerData(record->FirstLine());
}

void CFundAccountOpenView::ShowCustomerData(const WtLine& line)
{
    using F = FieldId;
    m_customerNumber->setText(CurrentSession().account);
    m_name->setText(CurrentSession().customerName);
    m_address->setText(line.GetItemValueFromID(F::Address));
    m_idNumber->setText(line.GetItemValueFromID(F::DocumentNumber));
    SelectValue(*m_statementDelivery, line.Int(F::StatementDelivery));
    SelectValue(*m_education, line.Int(F::Education));
    m_email->setText(line.GetItemValueFromID(F::Email));
    m_fax->setText(line.GetItemValueFromID(F::Fax));
    m_customerData = line.GetItemValueFromID(F::CustomerData);
    m_homePhone->setText(line.GetItemValueFromID(F::HomePhone));
    m_phone->setText(line.GetItemValueFromID(F::Phone));
    m_postcode->setText(line.GetItemValueFromID(F::Postcode));
    m_mobile->setText(line.GetItemValueFromID(F::Mobile));
    const int sex = line.Int(F::Sex);
    m_sex->setCurrentIndex(sex >= 0 && sex < m_sex->count() ? sex : 0);
    m_workPhone->setText(line.GetItemValueFromID(F::WorkPhone));
    SelectValue(*m_occupation, line.Int(F::Occupation));
    // Without a document number on file the customer types the name and the number.
    const bool editable = m_idNumber->text().trimmed().isEmpty();
    if (editable) {
        m_nameEdit->setText(m_name->text());
        m_idEdit->setText(m_idNumber->text());
    }
    ShowIdentity(editable);
}

void CFundAccountOpenView::ShowIdentity(bool editable)
{
    m_name->setVisible(!editable);
    m_idNumber->setVisible(!editable);
    m_nameEdit->setVisible(editable);
    m_idEdit->setVisible(editable);
}
