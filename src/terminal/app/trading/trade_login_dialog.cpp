#include "terminal/app/trading/trade_login_dialog.h"

#include "libs/trade_records/practice_accounts.h"
#include "platform/gbk.h"
#include "platform/input_method.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/login/form_parts.h"
#include "terminal/quote_session/login/connect_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

#include <span>

#include <openssl/crypto.h>

namespace {

struct Choice {
    const char* text;
    int code;
};

constexpr int kNoSecondSecret = 1;
constexpr Choice kAccountTypes[] = {{"资金帐号", 8}, {"客户号", 9},   {"上海Ａ股", 1},
                                    {"深圳Ａ股", 0}, {"上海Ｂ股", 3}, {"深圳Ｂ股", 2}};
constexpr Choice kSecurityModes[] = {{"普通", kNoSecondSecret}, {"认证口令", 2}, {"数字证书", 4}};
constexpr int kFieldWidth = sizeof login_record::account - 1;

QComboBox* MakeChoice(const char* name, std::span<const Choice> choices, int selected)
{
    auto* combo = Named<QComboBox>(name);
    for (const Choice& choice : choices)
        combo->addItem(choice.text, choice.code);
    combo->setCurrentIndex(std::clamp(selected, 0, combo->count() - 1));
    return combo;
}

template <size_t N>
void Fill(char (&field)[N], const QString& text, size_t room = N - 1)
{
    FillGbkField(field, N, text, room);
}

} // namespace

CTradeLoginDlg::CTradeLoginDlg(Login login, QWidget* parent)
    : QDialog(parent), m_login(std::move(login)), m_rows(new QFormLayout(this)), m_branch(Named<QComboBox>("branch")),
      m_accountType(MakeChoice("accountType", kAccountTypes, g_settings.embedLastZhType)),
      m_account(MakeEdit("account", kFieldWidth)), m_password(MakePasswordEdit("password", kFieldWidth)),
      m_securityMode(MakeChoice("securityMode", kSecurityModes, g_settings.embedLastAqfs)),
      m_secondSecret(MakePasswordEdit("secondSecret", kFieldWidth)),
      m_remember(Named<QCheckBox>("remember", "记住帐号")), m_problem(Named<QLabel>("problem"))
{
    setWindowTitle("登录交易");
    for (const branch_entry& branch : LoadBranchList().entries)
        m_branch->addItem(branch.name, branch.id);
    m_branch->setCurrentIndex(g_settings.embedLastYybSel < m_branch->count() ? g_settings.embedLastYybSel : 0);
    m_account->setText(g_settings.embedLastZhInfo);
    m_account->setMinimumWidth(200);
    SwitchImeOff(*m_account);
    m_remember->setChecked(g_settings.embedSaveZh);
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet("color: #c00000");

    m_rows->setSizeConstraint(QLayout::SetFixedSize);
    m_rows->addRow("营业部", m_branch);
    m_rows->addRow("帐号类型", m_accountType);
    m_rows->addRow("帐号", m_account);
    m_rows->addRow("交易密码", m_password);
    m_rows->addRow("安全方式", m_securityMode);
    m_rows->addRow("口令或证书密码", m_secondSecret);
    m_rows->addRow("", m_remember);
    AddPracticeAccounts();
    m_rows->addRow(m_problem);
    m_rows->addRow(MakeOkCancel(this, "登录"));
    m_rows->setRowVisible(m_branch, m_branch->count() > 0);
    m_rows->setRowVisible(m_problem, false);

    connect(m_securityMode, &QComboBox::currentIndexChanged, this, &CTradeLoginDlg::ShowSecondSecret);
    ShowSecondSecret();
    (m_account->text().isEmpty() ? m_account : m_password)->setFocus();
}

// On the practice servers the user has no account of his own: the practice centre's are shown where he logs in.
void CTradeLoginDlg::AddPracticeAccounts()
{
    const QString text = PracticeAccountsText(ReadPracticeAccounts(Profile(ConnectConfigPath())));
    if (text.isEmpty())
        return;
    auto* accounts = Named<QLabel>("practiceAccounts", text);
    accounts->setTextFormat(Qt::PlainText);
    accounts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_rows->addRow(accounts);
}

void CTradeLoginDlg::ShowSecondSecret()
{
    m_rows->setRowVisible(m_secondSecret, m_securityMode->currentData() != kNoSecondSecret);
}

login_record CTradeLoginDlg::MakeRecord() const
{
    login_record record{};
    record.accountType = int16_t(m_accountType->currentData().toInt());
    record.securityMode = uint8_t(m_securityMode->currentData().toInt());
    Fill(record.account, TrimmedText(m_account));
    Fill(record.password, m_password->text());
    Fill(record.secondSecret, record.securityMode == kNoSecondSecret ? QString() : m_secondSecret->text());
    Fill(record.branchCode, m_branch->currentData().toString(), sizeof record.branchCode);
    return record;
}

void CTradeLoginDlg::accept()
{
    if (!Require(!TrimmedText(m_account).isEmpty(), "请输入帐号!", m_account) ||
        !Require(!m_password->text().isEmpty(), "请输入交易密码!", m_password))
        return;
    login_record record = MakeRecord();
    const auto wipe = qScopeGuard([&] { OPENSSL_cleanse(&record, sizeof record); });
    m_password->setText({});
    m_secondSecret->setText({});

    if (const std::optional<QString> problem = m_login(record)) {
        m_problem->setText(problem->isEmpty() ? "登录已取消." : *problem);
        m_rows->setRowVisible(m_problem, true);
        return m_password->setFocus();
    }
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    RememberChoices();
    if (self)
        QDialog::accept();
}

void CTradeLoginDlg::RememberChoices() const
{
    g_settings.embedLastYybSel = std::max(m_branch->currentIndex(), 0);
    g_settings.embedLastZhType = m_accountType->currentIndex();
    g_settings.embedLastAqfs = m_securityMode->currentIndex();
    g_settings.embedSaveZh = m_remember->isChecked();
    // An installation that protects accounts keeps none in user.ini.
    const bool keep = g_settings.embedSaveZh && !g_settings.embedEncryptAccount;
    g_settings.embedLastZhInfo = keep ? TrimmedText(m_account) : QString();
    SaveSettingKeys({"SAVEZH", "Embed_LastZhInfo"});
}
