#include "terminal/login/accounts/account_dialogs.h"

#include "platform/format.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/login/form_parts.h"
#include "terminal/quote_session/login/connect_config.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>

namespace {

constexpr int kPasswordWidth = 19;

constexpr struct {
    const char* name;
    int code;
} kAccountTypes[] = {{"深圳Ａ股", 0}, {"上海Ａ股", 1}, {"深圳Ｂ股", 2}, {"上海Ｂ股", 3}, {"资金帐号", 8}};
constexpr int kFundAccount = 4; // its position

QString AccountCaption(int type)
{
    return Format(type == kFundAccount ? "%s:" : "%s股东代码:", kAccountTypes[type].name);
}

QFormLayout* StartForm(QDialog* dialog, const QString& title, const QString& heading)
{
    dialog->setWindowTitle(title);
    auto* form = new QFormLayout(dialog);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->setVerticalSpacing(8);
    form->addRow(MakeHeading(heading));
    return form;
}

bool IsNewPasswordSound(QLineEdit* password, const QLineEdit* confirmation)
{
    return Require(!TrimmedText(password).isEmpty(), "请输入密码!", password) &&
           Require(TrimmedText(password) == TrimmedText(confirmation), "两次密码输入不一致!", password);
}

} // namespace

CTradeAccountDlg::CTradeAccountDlg(Purpose purpose, QWidget* parent)
    : QDialog(parent), m_branch(Named<QComboBox>("branch")), m_type(Named<QComboBox>("accountType")),
      m_account(MakeEdit("account", 18)), m_password(MakePasswordEdit("tradePassword", 18)),
      m_remember(Named<QCheckBox>("rememberAccount", "记住帐号"))
{
    for (const branch_entry& branch : m_branches.entries)
        m_branch->addItem(branch.name);
    m_branch->setCurrentIndex(m_branches.primary);

    for (const auto& type : kAccountTypes)
        m_type->addItem(type.name);
    const bool choosesType = purpose == Purpose::Login || g_connectConfig.miscJyStyle;
    const bool remembersType = choosesType && size_t(g_settings.whichZhType) < std::size(kAccountTypes);
    m_type->setEnabled(choosesType);
    m_type->setCurrentIndex(remembersType ? g_settings.whichZhType : kFundAccount);
    auto* caption = new QLabel(AccountCaption(0));
    caption->setMinimumWidth(caption->sizeHint().width());
    caption->setText(AccountCaption(m_type->currentIndex()));
    connect(m_type, &QComboBox::currentIndexChanged, caption,
            [caption](int type) { caption->setText(AccountCaption(type)); });

    QFormLayout* form =
        StartForm(this, "进行交易验证",
                  purpose == Purpose::Login ? "请输入交易帐号信息:" : "第一步：首先要进行交易用户的身份验证，才能注册");
    form->addRow("营业部:", m_branch);
    form->addRow("帐号类型:", m_type);
    form->addRow(caption, m_account);
    form->addRow("交易密码:", m_password);
    form->addRow(QString(), m_remember);
    form->addRow(MakeOkCancel(this, "校验"));

    m_remember->setChecked(g_settings.saveZh);
    if (g_settings.saveZh)
        m_account->setText(g_settings.saveZhStr);
    (g_settings.saveZh ? m_password : m_account)->setFocus();
}

trade_account CTradeAccountDlg::Account() const
{
    return {m_branches.entries[m_branch->currentIndex()].id, kAccountTypes[m_type->currentIndex()].code,
            TrimmedText(m_account), TrimmedText(m_password)};
}

void CTradeAccountDlg::accept()
{
    if (m_branch->currentIndex() < 0)
        return m_branch->setFocus();
    // The save may wait for the folder while the events run, which may close the dialog or take it away: then the
    // branch is saved, and nothing is asked for.
    const QPointer self(this);
    SavePrimaryBranch(m_branch->currentIndex());
    if (!self || !isVisible())
        return;
    const trade_account account = Account();
    if (!Require(!account.account.isEmpty(), "请输入资金帐号!", m_account) ||
        !Require(!account.password.isEmpty(), "请输入交易密码!", m_password))
        return;
    g_settings.whichZhType = m_type->currentIndex();
    g_settings.saveZh = m_remember->isChecked();
    g_settings.saveZhStr = g_settings.saveZh ? account.account : QString();
    QDialog::accept();
}

CUserSignUpDlg::CUserSignUpDlg(QWidget* parent)
    : QDialog(parent), m_ways(new QButtonGroup(this)), m_name(MakeEdit("newUser", 18)),
      m_password(MakePasswordEdit("newPassword", kPasswordWidth)),
      m_confirmation(MakePasswordEdit("confirmation", kPasswordWidth))
{
    QFormLayout* form = StartForm(this, "填写注册信息", "第二步：请选择注册方式,并设置用户名和密码");
    const auto offer = [&](RegistrationWay way, const char* text) {
        auto* button = new QRadioButton(text);
        button->setChecked(way == RegistrationWay::NewName);
        m_ways->addButton(button, int(way));
        form->addRow(button);
    };
    if (g_connectConfig.hasAutoRelation)
        offer(RegistrationWay::Automatic, "系统自动完成注册");
    offer(RegistrationWay::NewName, "我要注册一新用户名");
    if (g_connectConfig.hasWebRelation)
        offer(RegistrationWay::WebName, "与我已有的网站用户名关联起来");
    form->addRow("用户名:", m_name);
    form->addRow("密码:", m_password);
    form->addRow("确认密码:", m_confirmation);
    form->addRow(MakeOkCancel(this, "注册"));

    connect(m_ways, &QButtonGroup::idClicked, this, [this] {
        for (QLineEdit* edit : {m_name, m_password, m_confirmation})
            edit->setEnabled(Way() != RegistrationWay::Automatic);
    });
    m_name->setFocus();
}

RegistrationWay CUserSignUpDlg::Way() const
{
    return RegistrationWay(m_ways->checkedId());
}

user_credentials CUserSignUpDlg::User() const
{
    return {TrimmedText(m_name), TrimmedText(m_password)};
}

void CUserSignUpDlg::accept()
{
    if (Way() == RegistrationWay::Automatic ||
        (IsNewPasswordSound(m_password, m_confirmation) && Require(!User().name.isEmpty(), "请输入用户名!", m_name)))
        QDialog::accept();
}

CChooseLoginUserDlg::CChooseLoginUserDlg(const QStringList& users, QWidget* parent)
    : QDialog(parent), m_users(Named<QListWidget>("users"))
{
    setWindowTitle("选择您使用的登录用户");
    m_users->addItems(users);
    m_users->setCurrentRow(0);
    connect(m_users, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("与此资金帐户关联的用户:"));
    column->addWidget(m_users);
    column->addWidget(MakeOkCancel(this, "选择"));
    resize(300, 200);
}

QString CChooseLoginUserDlg::User() const
{
    return m_users->selectedItems().isEmpty() ? QString() : m_users->selectedItems().front()->text();
}

void CChooseLoginUserDlg::accept()
{
    if (!User().isEmpty())
        QDialog::accept();
}

CChangeUserPasswordDlg::CChangeUserPasswordDlg(Mode mode, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_oldPassword(MakePasswordEdit("oldPassword", kPasswordWidth)),
      m_password(MakePasswordEdit("newPassword", kPasswordWidth)),
      m_confirmation(MakePasswordEdit("confirmation", kPasswordWidth))
{
    const bool changes = mode == Mode::Change;
    QFormLayout* form = changes ? StartForm(this, "修改密码", "请输入旧密码,设置新密码")
                                : StartForm(this, "删除用户", "将从后端系统中删除当前用户,请输入密码.");
    form->addRow(changes ? "旧密码:" : "密码:", m_oldPassword);
    form->addRow("新密码:", m_password);
    form->addRow("确认密码:", m_confirmation);
    form->setRowVisible(m_password, changes);
    form->setRowVisible(m_confirmation, changes);
    QDialogButtonBox* buttons = MakeOkCancel(this, changes ? "修改" : "删除用户");
    form->addRow(buttons);
    m_ok = buttons->buttons().front();
    m_oldPassword->setFocus();
}

bool CChangeUserPasswordDlg::IsConfirmed()
{
    if (m_mode == Mode::Change)
        return IsNewPasswordSound(m_password, m_confirmation);
    return ShowMessageBox(Format("你确定删除当前用户'%s'吗？", g_sessionUser), PromptIcon::Question,
                          PromptButtons::OkCancel) == Button::Ok;
}

void CChangeUserPasswordDlg::accept()
{
    if (IsGuestName(g_sessionUser)) {
        ShowMessageBox("GUEST用户不支持此功能!");
        return reject();
    }
    if (!IsConfirmed())
        return;

    m_ok->setEnabled(false);
    const user_credentials user{g_sessionUser, TrimmedText(m_oldPassword)};
    const QString newPassword = TrimmedText(m_password);
    const bool done = m_mode == Mode::Change ? m_client.ChangePassword(user, newPassword) : m_client.DeleteUser(user);
    m_client.Close();
    if (!done) {
        ShowMessageBox(m_client.GetStatus());
    } else if (m_mode == Mode::Change) {
        g_sessionPassword = newPassword;
        // The next login would otherwise offer the old one.
        if (g_connectConfig.savePass && g_loginType != LoginType::Trading)
            SaveRememberedPassword(newPassword);
        ShowMessageBox("修改密码成功,请记住新密码!", PromptIcon::Information);
    } else {
        ForgetRememberedPassword();
        ShowMessageBox("当前用户已从后端系统中成功删除.", PromptIcon::Information);
    }
    QDialog::accept();
}

void CChangeUserPasswordDlg::reject()
{
    m_client.Close();
    QDialog::reject();
}
