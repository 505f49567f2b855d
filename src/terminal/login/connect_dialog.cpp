#include "terminal/login/connect_dialog.h"

#include "platform/desktop.h"
#include "platform/format.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/hyper_link.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/login/accounts/account_dialogs.h"
#include "terminal/login/accounts/register_user_dialog.h"
#include "terminal/login/accounts/trade_verifier.h"
#include "terminal/login/banner.h"
#include "terminal/login/form_parts.h"
#include "terminal/login/hosts/comm_settings_dialog.h"
#include "terminal/login/hosts/speed_test_dialog.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/login/login_sequence.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>

namespace {

void ConfirmDebugMode()
{
    if (ShowMessageBox("您是否是调试版方式进入客户端?\r\n调试版用于调试新功能和校对数据等", PromptIcon::Question,
                       PromptButtons::OkCancel) == Button::Ok)
        g_editionTitle = "Korvane[调试模式]";
    else
        g_connectConfig.debugMode = false;
}

void BecomeGuest()
{
    g_sessionUser = kGuestName;
    g_sessionPassword.clear();
}

class CConnectDlg : public QDialog, public MessageReceiver {
public:
    CConnectDlg(ConnectMode mode, QWidget* parent);

    void reject() override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override
    {
        return m_verifier.ProcessMsg(message, wParam, lParam);
    }

private:
    QLayout* LayOutForm();
    QLayout* LayOutButtons();
    void FillForm();
    void FillHosts();
    void Wire();
    void ApplyLoginType();
    void EnableControls();
    void SetStatusText(const QString& text) { m_status->SetText(text); }
    void ReadForm();

    void OnOK();
    void OnAttemptStarted();
    void OnLoginEnded(LoginOutcome outcome);
    void OnOffline();
    void OnCommSettings();
    void OnSpeedTestLink();
    void OnRegisterLink();
    void CloseLines();

    bool VerifyUser();
    bool VerifyRegisteredUser();
    bool VerifyTradingUser();
    bool OfferBrowsing();
    void OnVerificationDemanded(const QStringList& branchIds);

    const bool m_firstLogin;
    const host_list m_formerHosts = g_quoteHosts;
    bool m_userLocked = false; // while a trading verification is awaited
    // Registered while another login type was chosen: the form takes it once the user turns to registered users.
    std::optional<user_credentials> m_newUser;
    CLoginSequence m_login;
    CUserHostClient m_userHost;
    CTradeVerifier m_verifier{this};

    QComboBox* m_host = Named<QComboBox>("host");
    CHyperLink* m_speedTest = Named<CHyperLink>("speedTest", "主站测速");
    QComboBox* m_loginType = Named<QComboBox>("loginType");
    CHyperLink* m_register = Named<CHyperLink>("register", "注册新用户");
    QLineEdit* m_user = MakeEdit("user", 49);
    QLineEdit* m_password = MakePasswordEdit("password", 19);
    QCheckBox* m_savePassword = Named<QCheckBox>("savePassword", "保存密码");
    QRadioButton* m_simpleStyle = Named<QRadioButton>("simpleStyle", "传统风格");
    QRadioButton* m_fullStyle = Named<QRadioButton>("fullStyle", "完整风格");
    QCheckBox* m_fastestHost = Named<QCheckBox>("fastestHost", "登录时查找最快的主站");
    CColorLabel* m_status = MakeStatusLine();
    CColorProgressCtrl* m_progress = Named<CColorProgressCtrl>("progress");
    QPushButton* m_connect = MakeButton(
        "连接主站", this, [this] { OnOK(); }, "connect", EnterKey::PressesWhenFocused);
    QPushButton* m_offline = MakeButton(
        "脱机运行", this, [this] { OnOffline(); }, "offline", EnterKey::PressesWhenFocused);
};

CConnectDlg::CConnectDlg(ConnectMode mode, QWidget* parent)
    : QDialog(parent), m_firstLogin(mode != ConnectMode::Relogin)
{
    LoadConnectConfig();
    const connect_config& config = g_connectConfig;
    if (g_quoteHosts.hosts.empty())
        ShowMessageBox("不能找到主站设置文件,可能原因:\r\n1.快捷方式的起始位置不正确.\r\n2:操作系统被某些恶意程序损坏.",
                       PromptIcon::Error);
    if (config.debugMode)
        ConfirmDebugMode();
    if (m_firstLogin && config.everyFirstHost)
        g_quoteHosts.primary = 0;
    // Until the form is read, the user is the remembered one: a cancel saves the name back unchanged.
    if (m_firstLogin)
        g_sessionUser = config.userName;

    setObjectName("connectDialog");
    setWindowTitle(config.showVersoin ? g_programTitle + "V" + config.mainVersion : g_programTitle);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 10, 24, 16);
    body->addLayout(LayOutForm());
    body->addWidget(m_status);
    body->addWidget(m_progress);
    body->addLayout(LayOutButtons());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(new CLoginBanner);
    column->addLayout(body);

    FillForm();
    Wire();
    (m_password->isEnabled() && m_password->text().isEmpty() ? static_cast<QWidget*>(m_user) : m_connect)->setFocus();
    if (std::exchange(g_reconnectRequested, false) || config.autoLogo || mode == ConnectMode::FirstLoginAtOnce)
        QMetaObject::invokeMethod(this, &CConnectDlg::OnOK, Qt::QueuedConnection);
}

QLayout* CConnectDlg::LayOutForm()
{
    // These come and go without moving the rest.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_savePassword, m_progress}) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    m_host->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_speedTest->SetUnderline(false);

    const struct {
        const char* label;
        QWidget* input;
        QWidget* beside;
    } rows[] = {{"登录主站:", m_host, m_speedTest},
                {"登录方式:", m_loginType, m_register},
                {"登录用户:", m_user, nullptr},
                {"登录密码:", m_password, m_savePassword}};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    for (int row = 0; const auto& [label, input, beside] : rows) {
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(input, row, 1);
        if (beside)
            grid->addWidget(beside, row, 2);
        ++row;
    }
    auto* options = new QHBoxLayout;
    options->addWidget(m_simpleStyle);
    options->addWidget(m_fullStyle);
    options->addStretch(m_firstLogin ? 1 : 0);
    options->addWidget(m_fastestHost);
    options->addStretch(m_firstLogin ? 0 : 1);
    grid->addLayout(options, int(std::size(rows)), 1, 1, 2);
    return grid;
}

QLayout* CConnectDlg::LayOutButtons()
{
    auto* row = new QHBoxLayout;
    row->addWidget(MakeButton(
        "通讯设置", this, [this] { OnCommSettings(); }, "commSettings", EnterKey::PressesWhenFocused));
    row->addStretch();
    row->addWidget(m_connect);
    row->addWidget(m_offline);
    row->addWidget(MakeButton(
        "取消", this, [this] { reject(); }, "cancel", EnterKey::PressesWhenFocused));
    return row;
}

void CConnectDlg::FillForm()
{
    const connect_config& config = g_connectConfig;
    SetStatusText(config.logoAdvert.isEmpty() ? "欢迎使用" + g_programTitle : config.logoAdvert);
    m_progress->hide();
    m_connect->setDefault(true);
    m_register->setVisible(m_firstLogin && config.OffersRegistration());
    m_fastestHost->setVisible(config.nlbOnLogo);
    m_simpleStyle->setVisible(m_firstLogin);
    m_fullStyle->setVisible(m_firstLogin);
    if (config.brokerStyle)
        m_fullStyle->setText("专业风格");
    (g_settings.simpleMode ? m_simpleStyle : m_fullStyle)->setChecked(true);

    m_user->setText(m_firstLogin ? config.userName : g_sessionUser);
    m_savePassword->setChecked(config.savePass);
    if (config.savePass && g_loginType != LoginType::Trading)
        m_password->setText(ReadRememberedPassword());
    for (int type = 0; type < std::ssize(config.loginTypes); ++type)
        if (config.loginTypes[type].offered)
            m_loginType->addItem(config.loginTypes[type].text, type);
    m_loginType->setCurrentIndex(std::max(m_loginType->findData(int(g_loginType)), 0));
    FillHosts();
    ApplyLoginType();
}

void CConnectDlg::FillHosts()
{
    m_host->clear();
    for (const host_entry& host : g_quoteHosts.hosts)
        m_host->addItem(host.name);
    m_host->setCurrentIndex(g_quoteHosts.primary);
    m_fastestHost->setChecked(g_settings.nlb);
}

void CConnectDlg::Wire()
{
    connect(m_host, &QComboBox::activated, [](int host) { g_quoteHosts.primary = host; });
    connect(m_loginType, &QComboBox::activated, this, &CConnectDlg::ApplyLoginType);
    connect(m_fastestHost, &QCheckBox::clicked, this, [this](bool on) {
        g_settings.nlb = on;
        EnableControls();
    });
    m_speedTest->SetNotify([this] { OnSpeedTestLink(); });
    m_register->SetNotify([this] { OnRegisterLink(); });
    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, [] {
        if (!OpenFile(HomePath("kqvw.html")))
            ShowMessageBox("无法打开帮助文档!");
    });

    if (m_firstLogin)
        m_login.SetUserCheck([this] { return VerifyUser(); });
    connect(&m_login, &CLoginSequence::AttemptStarted, this, &CConnectDlg::OnAttemptStarted);
    connect(&m_login, &CLoginSequence::StatusChanged, this, &CConnectDlg::SetStatusText);
    connect(&m_login, &CLoginSequence::ProgressChanged, this, [this](int done, int total) {
        m_progress->SetRange(0, total);
        m_progress->SetPos(done);
        m_progress->show();
    });
    connect(&m_login, &CLoginSequence::Ended, this, &CConnectDlg::OnLoginEnded);
    connect(&m_login, &CLoginSequence::TradeVerificationDemanded, this, &CConnectDlg::OnVerificationDemanded);
    connect(&m_verifier, &CTradeVerifier::Passed, this, [this] { m_login.Abort(); });
    connect(&m_verifier, &CTradeVerifier::Passed, this, &CConnectDlg::OnOK, Qt::QueuedConnection);
}

void CConnectDlg::ApplyLoginType()
{
    g_loginType = LoginType(m_loginType->currentData().toInt());
    m_userLocked = false;
    if (m_newUser && g_loginType == LoginType::Registered) {
        m_user->setText(m_newUser->name);
        m_password->setText(m_newUser->password);
        m_newUser.reset();
    }
    EnableControls();
}

void CConnectDlg::EnableControls()
{
    const bool idle = !m_login.IsRunning();
    const bool namesUser =
        m_firstLogin && g_loginType == LoginType::Registered && g_connectConfig.enableUserName && !m_userLocked;
    for (QWidget* control : std::initializer_list<QWidget*>{m_connect, m_register, m_speedTest, m_fastestHost})
        control->setEnabled(idle);
    m_offline->setEnabled(idle && m_firstLogin);
    m_loginType->setEnabled(idle && m_firstLogin);
    m_host->setEnabled(idle && !g_settings.nlb);
    m_user->setEnabled(idle && namesUser);
    m_password->setEnabled(idle && namesUser);
    m_savePassword->setVisible(namesUser);
    if (idle) {
        m_progress->hide();
        CloseSplashWindow();
    }
}

void CConnectDlg::ReadForm()
{
    if (!m_firstLogin)
        return;
    g_sessionUser = TrimmedText(m_user);
    g_sessionPassword = TrimmedText(m_password);
    g_connectConfig.savePass = m_savePassword->isChecked();
    g_settings.simpleMode = m_simpleStyle->isChecked();
}

void CConnectDlg::OnOK()
{
    if (m_login.IsRunning() || !isVisible())
        return;
    if (m_firstLogin && g_connectConfig.autoLogo && g_connectConfig.autoConnectIn)
        ShowSplashWindow(*this);
    ReadForm();
    if (m_firstLogin && g_loginType != LoginType::Trading)
        g_connectConfig.savePass ? SaveRememberedPassword(g_sessionPassword) : ForgetRememberedPassword();
    m_login.Start();
}

void CConnectDlg::OnAttemptStarted()
{
    m_host->setCurrentIndex(g_quoteHosts.primary);
    // Or the focus would pass to the next button, and a second Enter would press that.
    m_status->setFocus();
    EnableControls();
}

void CConnectDlg::OnLoginEnded(LoginOutcome outcome)
{
    EnableControls();
    switch (outcome) {
    case LoginOutcome::Online: return accept();
    case LoginOutcome::Fatal: return QDialog::reject();
    case LoginOutcome::Failed:
        return (m_user->isEnabled() && g_sessionUser.isEmpty() ? static_cast<QWidget*>(m_user) : m_connect)->setFocus();
    }
}

void CConnectDlg::OnOffline()
{
    ReadForm();
    g_offlineMode = true;
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    SaveConnectSettings();
    if (!self)
        return;
    SetStatusText("初始化公式计算模块...");
    m_status->repaint();
    InitFormulaCalculator();
    accept();
}

void CConnectDlg::CloseLines()
{
    m_login.Abort();
    m_userHost.Close();
    g_quoteConn->Disconnect();
    g_isOnline = false;
}

void CConnectDlg::reject()
{
    if (g_connectConfig.canUsedConnectEver && g_isOnline && !m_login.IsRunning()) {
        g_quoteHosts = m_formerHosts;
        return QDialog::reject();
    }
    CloseLines();
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    SaveConnectSettings();
    if (self)
        QDialog::reject();
}

void CConnectDlg::OnCommSettings()
{
    CloseLines();
    EnableControls();
    SetStatusText("通讯设置,就绪.");
    // The host chosen here is kept, whatever the communication settings end with. The save may wait for the folder
    // while the events run, which may take the dialog away.
    const QPointer self(this);
    SavePrimaryQuoteHost();
    if (!self)
        return;
    if (CCommSetDlg(this).exec() == Accepted) {
        FillHosts();
        EnableControls();
    }
}

void CConnectDlg::OnSpeedTestLink()
{
    CSpeedTestDlg test(this);
    if (test.exec() != Accepted)
        return;
    g_quoteHosts.primary = test.ChosenHost();
    g_quoteHostPicked = true;
    OnOK();
}

void CConnectDlg::OnRegisterLink()
{
    m_newUser = RegisterNewUser(this);
    if (!m_newUser)
        return;
    if (g_loginType == LoginType::Registered)
        ApplyLoginType();
    SetStatusText("新用户注册成功.");
}

bool CConnectDlg::VerifyUser()
{
    ReadForm();
    g_userHostLoggedIn = false;
    if (g_loginType == LoginType::Browse) {
        m_user->setText(kGuestName);
        m_password->clear();
        BecomeGuest();
    }
    bool passed = true;
    if (g_connectConfig.hasUserHost && g_loginType == LoginType::Registered)
        passed = VerifyRegisteredUser();
    else if (g_connectConfig.hasUserHost && g_loginType == LoginType::Trading)
        passed = VerifyTradingUser();
    m_userHost.Close();
    return passed || (m_login.IsRunning() && OfferBrowsing() && VerifyUser());
}

bool CConnectDlg::VerifyRegisteredUser()
{
    if (IsGuestName(g_sessionUser))
        return true;
    if (g_sessionUser.isEmpty()) {
        SetStatusText({});
        ShowMessageBox("请输入用户名!", PromptIcon::Information);
        return false;
    }
    SetStatusText("开始进行用户验证...");
    if (m_userHost.Login({g_sessionUser, g_sessionPassword}))
        return true;
    if (m_login.IsRunning())
        SetStatusText(m_userHost.GetStatus());
    return false;
}

bool CConnectDlg::VerifyTradingUser()
{
    const auto fail = [this](const QString& status) {
        if (m_login.IsRunning())
            SetStatusText(status);
        return false;
    };
    CTradeAccountDlg account(CTradeAccountDlg::Purpose::Login, this);
    if (account.exec() != Accepted)
        return fail({});
    SetStatusText("正在初始化安全代理...");
    const std::optional<QStringList> users = m_userHost.ListAccountUsers(account.Account());
    if (!users)
        return fail(m_userHost.GetStatus());
    if (users->isEmpty()) {
        BecomeGuest();
        return true;
    }

    SetStatusText("校验完毕.");
    g_sessionUser = users->front();
    if (users->size() > 1) {
        CChooseLoginUserDlg choice(*users, this);
        if (choice.exec() != Accepted)
            return fail({});
        SetStatusText("选择登录用户...");
        g_sessionUser = choice.User();
    }
    const std::optional<QString> loginText = m_userHost.SelectUser(g_sessionUser);
    g_sessionPassword = loginText.value_or(QString());
    return loginText || fail(m_userHost.GetStatus());
}

bool CConnectDlg::OfferBrowsing()
{
    const login_type_offer& browsing = g_connectConfig.Offer(LoginType::Browse);
    if (g_loginType != LoginType::Registered || !browsing.offered)
        return false;
    const QString question = Format("%s方式检验失败,\n您是否想以%s方式进入系统?",
                                    g_connectConfig.Offer(LoginType::Registered).text, browsing.text);
    if (ShowMessageBox(question, PromptIcon::Question, PromptButtons::YesNo, true) != Button::Yes)
        return false;
    m_loginType->setCurrentIndex(0);
    ApplyLoginType();
    return true;
}

void CConnectDlg::OnVerificationDemanded(const QStringList& branchIds)
{
    switch (g_connectConfig.verifyStyle) {
    case VerifyStyle::None: return SetStatusText("连接被拒绝,行情主站需要进行交易验证!");
    case VerifyStyle::BrokerSoftware:
        SetStatusText("行情只给交易客户使用,请打开交易软件验证后再重试!");
        if (ShowMessageBox("网上行情只提供给交易客户使用，请您进行用户验证。\n请点击确定按钮打开交易软件。",
                           PromptIcon::Question, PromptButtons::OkCancel) == Button::Ok)
            m_verifier.Start(branchIds);
        return;
    default:
        if (ShowMessageBox("您必须通过委托认证,方可使用本系统.\n是否愿意进行委托认证?", PromptIcon::Question,
                           PromptButtons::YesNo) != Button::Yes)
            return;
        m_userLocked = true;
        EnableControls();
        m_verifier.Start(branchIds);
    }
}

} // namespace

ConnectResult RunConnectDialog(ConnectMode mode, QWidget* parent)
{
    if (CConnectDlg(mode, parent).exec() != QDialog::Accepted)
        return ConnectResult::Cancelled;
    return g_offlineMode ? ConnectResult::Offline : ConnectResult::Online;
}
