#include "trading/login/accounts/online_open_dlg.h"

#include "platform/gbk.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/safe_edit.h"
#include "trading/login/accounts/account_rules.h"
#include "trading/session/environment.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr int kMaxPasswordLength = 31;
constexpr int kInputWidth = 190;

struct customer_detail {
    const char* objectName;
    const char* caption;
    const char* hint;
    QString online_opening::*value;
    int width;
    bool required;
};

constexpr customer_detail kDetails[] = {
    {"name", "用户姓名", "填开户时的姓名", &online_opening::name, 31, true},
    {"identityNumber", "身份证号", "填开户时的身份证号码", &online_opening::identityNumber, 31, true},
    {"phone", "联系电话", "如有多个,请空格隔开", &online_opening::phone, 63, true},
    {"mobile", "手机号码", "", &online_opening::mobile, 15, true},
    {"email", "EMail 地址", "", &online_opening::email, 63, false},
    {"shanghaiHolder", "上海股东帐号", "如有多个,请填主帐号", &online_opening::shanghaiHolder, 15, false},
    {"shenzhenHolder", "深圳股东帐号", "如有多个,请填主帐号", &online_opening::shenzhenHolder, 15, false},
};

void AddRow(QGridLayout& grid, const QString& caption, QWidget* input, const QString& hint = {})
{
    const int row = grid.rowCount();
    grid.addWidget(new QLabel(caption + ':'), row, 0, Qt::AlignRight);
    grid.addWidget(input, row, 1);
    grid.addWidget(new QLabel(hint), row, 2);
}

} // namespace

COnlineOpenDlg::COnlineOpenDlg(QWidget* parent)
    : CTradeDialog("在线开通网上交易", parent), m_branch(new QComboBox(this)), m_account(new QLineEdit(this)),
      m_password(MakeSafeEdit("password"))
{
    auto* group = new QGroupBox("用户基本信息", this);
    auto* grid = new QGridLayout(group);
    grid->setColumnMinimumWidth(1, kInputWidth);
    AddAccountRows(*grid);
    std::vector<QWidget*> fields{m_branch, m_account, m_password};
    for (const customer_detail& detail : kDetails) {
        QLineEdit* edit = m_details.emplace_back(new QLineEdit);
        edit->setObjectName(detail.objectName);
        LimitGbkWidth(*edit, detail.width);
        AddRow(*grid, detail.caption, edit, detail.hint);
        fields.push_back(edit);
    }

    QBoxLayout* column = MakeColumn();
    column->addWidget(group);
    column->addLayout(MakeButtonRow({}, {MakeOkButton("申请开通"), MakeCancelButton()}));
    ChainFields(fields, [this] { accept(); }, {Qt::Key_Tab, Qt::Key_Down});
}

opening_application COnlineOpenDlg::Application() const
{
    opening_application application{std::max(m_branch->currentIndex(), 0), m_account->text(),
                                    m_password->GetSealedText()};
    for (size_t i = 0; i < m_details.size(); ++i)
        application.customer.*kDetails[i].value = LeftGbk(m_details[i]->text(), kDetails[i].width);
    return application;
}

void COnlineOpenDlg::accept()
{
    if (!RequireInput(*m_account, "资金帐号") || !RefuseMisfit(*m_account) || !RequireInput(*m_password, "交易密码"))
        return;
    for (size_t i = 0; i < m_details.size(); ++i)
        if (kDetails[i].required && !RequireInput(*m_details[i], kDetails[i].caption))
            return;
    CTradeDialog::accept();
}

void COnlineOpenDlg::AddAccountRows(QGridLayout& grid)
{
    const bool branchByDigits = g_edition == Edition::Birx;
    m_branch->setObjectName("branch");
    if (!branchByDigits)
        for (const branch_office& office : g_branchConfig.branches)
            m_branch->addItem(office.name);
    if (m_branch->count() > 0)
        AddRow(grid, "营业部名称", m_branch);
    else
        m_branch->hide();

    m_account->setObjectName("account");
    m_account->setMaxLength(branchByDigits ? FundAccountLimit() : kMaxAccountLength);
    ValidateEditInput(*m_account, InputClass::LettersAndDigits, 0, Misfit::Kept);
    SwitchImeOff(*m_account);
    AddRow(grid, "资金帐号", m_account);
    m_password->SetLimits(kMaxPasswordLength, CharClass::Any);
    AddRow(grid, "交易密码", m_password);
}
