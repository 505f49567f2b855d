#include "trading/login/login_dlg.h"

#include "libs/skin/color_label.h"
#include "libs/skin/soft_keyboard.h"
#include "platform/desktop.h"
#include "platform/endpoint.h"
#include "platform/field_caption.h"
#include "platform/format.h"
#include "trading/controls/safe_edit.h"
#include "trading/login/accounts/account_map_dlg.h"
#include "trading/login/accounts/online_open_dlg.h"
#include "trading/login/comm/comm_settings_dlg.h"
#include "trading/login/notice_dlg.h"
#include "trading/login/security/cert_manage_dlg.h"
#include "trading/login/security/certificate_file.h"
#include "trading/session/environment.h"
#include "trading/session/messages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>

namespace {

// Until a centre has delivered its own limits.
constexpr int kFirstAccountLength = 20;
constexpr password_rule kFirstPassword{int(CharClass::Any), 30};
constexpr password_rule kFirstSecret{int(CharClass::Any), 10};

constexpr char kLoginInvitation[] = "请输入帐号和密码登录.";

QString ProductAndVersion()
{
    return Format("%sV%.2f", g_connectOptions.productTitle, kBuiltInVersion);
}

bool IsEnter(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    return !key.isAutoRepeat() && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

// Not the focus that comes back after a message box, whose reason the status line still shows.
bool IsMoveOfFocus(const QEvent& event)
{
    if (event.type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

std::optional<int> RunAddAccountDlg(QWidget* parent)
{
    const std::optional<int> slot = FindFreeSlot();
    return slot && Modal<CLoginDlg>(LoginPurpose::AddAccount, *slot, parent).Run() ? slot : std::nullopt;
}

CLoginDlg::CLoginDlg(LoginPurpose purpose, int slot, QWidget* parent)
    : CTradeDialog({}, parent), m_purpose(purpose),
      m_login(slot, IsAdding() ? LoginStyle::AddAccount : LoginStyle::Interactive),
      m_accounts(this, IsAdding() ? g_serverOptions.accountLength : kFirstAccountLength),
      m_password(MakeSafeEdit("password")),
      m_security(this, MakeSafeEdit("secondSecret"),
                 MakeButton("证书管理", "certificates", [this] { Modal<CCertManageDlg>(this).Run(); })),
      m_status(MakeStatusLine({})), m_close(m_skin.MakeCloseButton(this))
{
    setObjectName("login");
    setWindowTitle(Caption());
    setWindowFlag(Qt::FramelessWindowHint);
    SetDraggable();
    connect(m_close, &QAbstractButton::clicked, this, &CLoginDlg::reject);
    m_softKeys.SetClosesOnDone(true);
    m_password->SetLimits(IsAdding() ? g_serverOptions.tradePassword : kFirstPassword);
    m_security.SecretEdit()->SetLimits(IsAdding() ? g_serverOptions.passPhrase : kFirstSecret);

    LayOut();
    SetUpKeys();
    ListenToLogin();
    FocusFirstEmptyField();
    SetStatus(Invitation());

    if (IsAdding()) {
        EnableInputs(false);
        m_login.Connect();
        return;
    }
    ListenToShell();
    connect(&m_updateCheck, &CUpdateCheck::Finished, this, &CLoginDlg::OnUpdateResult);
    if (g_connectOptions.checkForUpdate)
        StartUpdateCheck(false);
}

void CLoginDlg::accept()
{
    if (!m_login.IsRunning())
        StartLogin();
}

void CLoginDlg::reject()
{
    m_login.Cancel();
    CTradeDialog::reject();
}

bool CLoginDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (IsMoveOfFocus(*event))
        ShowHint(watched);
    if (watched == m_password && IsEnter(*event) && m_security.Mode() != SecurityMode::VerificationCode) {
        accept();
        return true;
    }
    return CTradeDialog::eventFilter(watched, event);
}

void CLoginDlg::showEvent(QShowEvent* event)
{
    CTradeDialog::showEvent(event);
    if (g_shellMode)
        activateWindow();
    // As the user's setting asks, once the dialog is on the screen, where the keyboard is placed beside it.
    if (g_tradeSettings.openSoftKeyboard && !std::exchange(m_keyboardOpened, true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                SwitchKeyboard();
                // The keyboard's keys go into the password wherever the focus is; typed ones go to the first empty
                // field, the account while it is empty.
                FocusFirstEmptyField();
            },
            Qt::QueuedConnection);
}

void CLoginDlg::FocusFirstEmptyField()
{
    if (m_accounts.Box()->Account().isEmpty())
        m_accounts.Box()->setFocus();
    else
        m_password->setFocus();
}

void CLoginDlg::resizeEvent(QResizeEvent*)
{
    setMask(m_skin.Shape(size()));
    m_skin.PlaceCloseButton(*m_close, size());
}

void CLoginDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_skin.Paint(painter, size(), g_shellMode ? Caption() : QString());
}

QString CLoginDlg::Caption() const
{
    if (m_purpose == LoginPurpose::FirstAccount)
        return ProductAndVersion();
    return IsAdding() ? "添加帐号" : "验证交易用户身份";
}

QString CLoginDlg::Invitation() const
{
    return IsAdding() ? "请输入帐号和密码添加帐号." : kLoginInvitation;
}

void CLoginDlg::LayOut()
{
    // Two lines, whatever it says: the dialog keeps its size.
    m_status->setWordWrap(true);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_status->setFixedHeight(2 * m_status->fontMetrics().lineSpacing());

    QMargins margins = m_skin.Margins();
    margins.setBottom(0);
    QBoxLayout* column = MakeColumn();
    column->setContentsMargins(margins);
    column->setSpacing(0);
    column->addStrut(m_skin.Width() - margins.left() - margins.right());
    column->addLayout(MakeInputs());
    column->addLayout(MakeButtons());
}

QLayout* CLoginDlg::MakeInputs()
{
    constexpr int kLabelCharacters = 7;
    CTradeButton* keyboard = MakeButton("密码键盘", "keyboard", [this] { SwitchKeyboard(); });
    m_idleButtons << keyboard;

    auto* grid = new QGridLayout;
    grid->setContentsMargins(14, 16, 24, 8);
    grid->setSpacing(8);
    grid->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QString(kLabelCharacters, u'帐') + ':'));
    grid->setColumnStretch(1, 1);
    m_accounts.AddRows(*grid);
    grid->addWidget(m_accounts.ProtectBox(), 0, 2);
    grid->addWidget(new QLabel("交易密码:"), 2, 0, Qt::AlignRight);
    grid->addWidget(m_password, 2, 1);
    grid->addWidget(keyboard, 2, 2);
    m_security.AddRow(*grid, 3);
    grid->addWidget(m_status, 4, 0, 1, 3);
    if (QLabel* accounts = MakePracticeAccountsLabel())
        grid->addWidget(accounts, 5, 0, 1, 3);
    return grid;
}

// On the practice servers the user has no account of his own: the centre's are shown where he logs in.
QLabel* CLoginDlg::MakePracticeAccountsLabel()
{
    const QString text = PracticeAccountsText(g_connectOptions.practiceAccounts);
    if (text.isEmpty())
        return nullptr;
    auto* label = new QLabel(text, this);
    label->setObjectName("practiceAccounts");
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLayout* CLoginDlg::MakeButtons()
{
    CTradeButton* ok = MakeOkButton();
    CTradeButton* cancel = MakeCancelButton();
    const bool firstInShell = g_shellMode && !IsAdding();
    QWidgetList extras;
    if (firstInShell)
        extras << MakeButton("通讯设置", "commSettings", [this] { Modal<CCommSettingsDlg>(this).Run(); });
    if (firstInShell && g_connectOptions.offerOnlineOpening)
        extras << MakeButton("在线开通", "applyOnline", [this] { ApplyOnline(); });
    if (firstInShell || (IsAdding() && g_edition == Edition::Birx))
        extras << MakeButton("帮助 ▽", "help", [this] { ShowHelpMenu(*findChild<QWidget*>("help")); });
    m_idleButtons << ok << extras;

    QBoxLayout* row = MakeButtonRow(extras, {ok, cancel});
    row->addStrut(m_skin.BottomHeight());
    return row;
}

void CLoginDlg::SetUpKeys()
{
    std::vector<QWidget*> fields = m_accounts.Fields();
    fields.insert(fields.end(), {m_password, m_security.CodeEdit(), m_security.SecretEdit()});
    ChainFields(fields, [this] { accept(); });
    for (QWidget* field : fields)
        field->installEventFilter(this);

    fields.push_back(m_security.ModeCombo());
    for (size_t i = 1; i < fields.size(); ++i)
        setTabOrder(fields[i - 1], fields[i]);
}

void CLoginDlg::ListenToLogin()
{
    connect(&m_login, &CLoginSequence::StatusChanged, this, &CLoginDlg::SetStatus);
    connect(&m_login, &CLoginSequence::Connected, this, [this] { EnableInputs(!m_login.IsRunning()); });
    connect(&m_login, &CLoginSequence::CallboardArrived, this,
            [this](const trade_notice& notice) { ShowNoticeOfDay(NoticeKind::Callboard, notice, this); });
    connect(&m_login, &CLoginSequence::AccountAccepted, this, [this] { SaveAccounts(m_choice); });
    connect(&m_login, &CLoginSequence::Succeeded, this, &CLoginDlg::OnLoginFinished);
    connect(&m_login, &CLoginSequence::Failed, this, &CLoginDlg::FailLogin);
}

void CLoginDlg::ListenToShell()
{
    connect(new Endpoint(this), &Endpoint::MessageReceived, this, [this](const QString& name) {
        if (name == kCloseShellMessage)
            reject();
    });
}

void CLoginDlg::EnableInputs(bool enable)
{
    m_inputsEnabled = enable;
    // A button that is disabled would hand its focus on to Cancel.
    if (!enable && m_idleButtons.contains(focusWidget()))
        m_password->setFocus();
    for (QWidget* button : std::as_const(m_idleButtons))
        button->setEnabled(enable);
    setCursor(enable ? Qt::ArrowCursor : Qt::WaitCursor);
}

void CLoginDlg::SetStatus(const QString& text)
{
    m_status->SetText(text.section("\r\n\r\n", 0, 0).simplified());
}

void CLoginDlg::ShowHint(const QObject* input)
{
    if (!m_inputsEnabled)
        return;
    const bool wantsFullAccount = g_edition == Edition::Birx && m_accounts.Type() == AccountType::FundAccount;
    if (input == m_accounts.Box())
        SetStatus(wantsFullAccount ? "建议您输入完整的资金帐号登录." : kLoginInvitation);
    else if (input == m_password)
        SetStatus(Invitation());
    else if (input == m_security.CodeEdit())
        SetStatus("请输入右边灰色图片中的四个数字!");
    else if (input == m_security.SecretEdit())
        SetStatus(m_security.Mode() == SecurityMode::PassPhrase ? "请输入认证口令." : "请输入证书密码.");
}

void CLoginDlg::ShowProblem(const input_problem& problem)
{
    problem.input->setFocus();
    SetStatus(problem.text);
}

std::optional<input_problem> CLoginDlg::CheckInput()
{
    if (m_accounts.Type() == AccountType::None)
        return input_problem{m_accounts.Box(), "取得所选交易方式失败!"};
    if (m_accounts.Choice().chosen.account.isEmpty())
        return input_problem{m_accounts.Box(), TextsOfAccountType(m_accounts.Type()).whenEmpty};
    if (m_password->IsEmpty())
        return input_problem{m_password, "请输入交易密码!"};
    if (!m_password->Fits())
        return input_problem{m_password, CaptionedRefusal(*m_password, m_password->RefusalText())};
    return m_security.Check();
}

void CLoginDlg::StartLogin()
{
    if (const std::optional<input_problem> problem = CheckInput())
        return ShowProblem(*problem);
    if (m_accounts.LacksAreaCode()) {
        m_accounts.Box()->setFocus();
        PlainMessageBox("请在该银行帐号前面加区号!");
        return;
    }
    Send({.credentials = {.password = m_password->GetSealedText(), .bankIndex = m_accounts.BankIndex()}},
         m_accounts.Choice());
}

void CLoginDlg::ApplyOnline()
{
    m_accounts.Box()->setFocus();
    if (!AcceptRiskNotice(g_tradeHomeDir + "jyfx.txt", geometry(), this)) {
        PlainMessageBox("亲爱的用户,除了在线申请开通网上交易以外,\r\n您还可以亲临营业部进行开通,感谢您的使用!",
                        PromptIcon::Information);
        return;
    }
    Modal<COnlineOpenDlg> dialog(this);
    if (!dialog.Run())
        return;
    const opening_application application = dialog->Application();
    m_accounts.SelectBranch(application.branchIndex);
    entered_account choice = m_accounts.Choice();
    choice.type = AccountType::FundAccount;
    choice.chosen.account = application.account;
    Send({.credentials = {.password = application.password}, .opening = application.customer}, choice);
}

void CLoginDlg::Send(login_form form, entered_account choice)
{
    const std::optional<branch_match> match = m_accounts.CompleteAccount(choice.chosen.account);
    if (!match) {
        PlainMessageBox(kNoBranchText);
        return;
    }
    if (!form.opening) {
        choice.chosen.account = match->account;
        m_accounts.Box()->SetAccount(match->account);
    }
    m_choice = std::move(choice);
    m_mode = m_security.Mode();

    form.credentials.type = m_choice.type;
    form.credentials.account = m_choice.chosen.account;
    form.branchNo = match->branchNo;
    form.branchName = match->branchName;
    form.verifyBroker = m_purpose == LoginPurpose::Verification;
    SetLoginSecurity(form, m_mode, m_security.SecretEdit()->GetSealedText());
    EnableInputs(false);
    m_login.Start(std::move(form));
}

void CLoginDlg::FailLogin(const QString& text)
{
    if (text == kLoginCancelledText) // the library is being left
        return reject();
    EnableInputs(true);
    if (m_login.FailedQuietly())
        return SetStatus(text);

    m_security.RenewCode();
    ShowProblem({m_security.Mode() == SecurityMode::VerificationCode ? m_security.CodeEdit() : m_password, text});
    const QPointer self(this);
    PlainMessageBox(text);
    if (self && IsAdding()) {
        m_resultText = text;
        reject();
    }
}

void CLoginDlg::OnLoginFinished()
{
    // The save may wait for the folder while the events run, which may take the dialog away.
    const QPointer self(this);
    m_security.RememberMode(m_mode);
    if (self)
        CTradeDialog::accept();
}

void CLoginDlg::SwitchKeyboard()
{
    m_password->setFocus();
    m_softKeys.Switch();
    // Where the screen leaves no room for the keyboard beside the dialog, the dialog steps aside while it is open.
    const QWidget* keyboard = SoftKey_Window();
    if (keyboard && m_shiftForKeyboard == 0) {
        const QRect screen = this->screen()->availableGeometry();
        const int lacking = frameGeometry().right() + keyboard->frameGeometry().width() - screen.right();
        m_shiftForKeyboard = std::clamp(lacking, 0, frameGeometry().left() - screen.left());
        move(x() - m_shiftForKeyboard, y());
    } else if (!keyboard) {
        move(x() + std::exchange(m_shiftForKeyboard, 0), y());
    }
}

void CLoginDlg::ShowHelpMenu(const QWidget& button)
{
    auto* menu = new QMenu("登录帮助", this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (g_edition == Edition::Birx)
        menu->addAction("旧帐号转新帐号", this, &CLoginDlg::EditAccountMap);
    if (!IsAdding() && g_connectOptions.checkForUpdate)
        menu->addAction("在线升级", this, [this] { StartUpdateCheck(true); });
    menu->addAction("查看帮助文档", this, [] {
        if (!OpenFile(g_tradeHomeDir + "QX.html"))
            PlainMessageBox("无法打开帮助文档!");
    });
    menu->addAction("关于我们", this,
                    [] { PlainMessageBox(ProductAndVersion() + "\r\nKorvane 出品", PromptIcon::Information); });
    menu->popup(button.mapToGlobal(QPoint(0, button.height() + 2)));
}

void CLoginDlg::EditAccountMap()
{
    Modal<CAccountMapDlg> dialog(this);
    if (dialog.Run() && !dialog->ChosenAccount().isEmpty()) {
        m_accounts.Box()->SetAccount(dialog->ChosenAccount());
        m_password->setFocus();
    }
}

void CLoginDlg::StartUpdateCheck(bool byUser)
{
    m_updateAskedFor = byUser;
    m_updateCheck.Start();
}

void CLoginDlg::OnUpdateResult(const update_result& result)
{
    const QPointer self(this);
    if (!result.offer && m_updateAskedFor)
        PlainMessageBox(result.text);
    else if (result.offer && !OfferUpdate(*result.offer) && self)
        reject();
}

bool CLoginDlg::OfferUpdate(const update_offer& offer)
{
    const QString question = Format("发现了新版本[%f],是否进行在线自动升级?", offer.version);
    if (PlainMessageBox(question, PromptIcon::Information, PromptButtons::YesNo) == Button::Yes) {
        if (StartUpdater(offer))
            return false;
        PlainMessageBox("启动升级程序失败!");
    }
    if (offer.forced)
        PlainMessageBox("您必须升级才能继续使用本系统,谢谢合作!");
    return !offer.forced;
}
