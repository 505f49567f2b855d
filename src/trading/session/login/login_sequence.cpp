// The life of a login and the way to a centre. The answers of the handshake are in login_steps.cpp.

#include "trading/session/login/login_sequence.h"

#include "platform/format.h"
#include "trading/session/message_box.h"
#include "trading/session/settings/host_list.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/wire/host_search.h"

namespace {

constexpr char kTimedOutText[] = "应答超时,请检查通讯设置.";
constexpr char kUnreachableText[] = "不能连接到交易中心!";
constexpr char kReconnectFailedText[] =
    "系统尝试重新连接失败!\r\n错误原因:通讯故障或者服务已关闭.\r\n必要时请退出客户端后重新登录.";
constexpr char kLineLostText[] =
    "登录时连接被断开!\r\n\r\n可能原因:\r\n1 服务端程序未启动,交易中心无法到达;\r\n2 交易中心限制连接登录;\r\n3 连续多次操作失败,您的IP或MAC地址已被服务器拒绝;\r\n4 其他网络错误.";

struct rotation_texts {
    const char* question;
    PromptIcon icon;
    const char* declined;
    const char* exhausted;
};

constexpr rotation_texts kInteractiveRotation{"连接失败,是否尝试连接另一交易服务器:\r\n%s", PromptIcon::Question,
                                              "连接交易中心失败,请检查通讯设置!", "连接交易中心失败,请检查通讯设置!"};
constexpr rotation_texts kSilentRotation{"是否尝试连接另一交易服务器:\r\n%s", PromptIcon::Information,
                                         "连接交易服务器失败,请检查通讯设置!", "连接交易中心失败!"};

} // namespace

CLoginSequence::CLoginSequence(int slot, LoginStyle style, QObject* parent)
    : QObject(parent), m_slot(slot), m_style(style)
{}

CLoginSequence::~CLoginSequence()
{
    Cancel();
}

void CLoginSequence::Connect()
{
    if (m_step != Step::Idle)
        return;
    if (Is(LoginStyle::Relogin))
        Session().Close();
    else
        Session().Reset();
    Session().SetLogin(this);
    m_failedQuietly = false;
    m_step = Step::Connecting;
    QTimer::singleShot(0, this, [this, attempt = m_attempt] {
        if (attempt == m_attempt)
            ChooseHost();
    });
}

void CLoginSequence::Start(login_form form)
{
    if (IsRunning())
        return;
    m_form = std::move(form);
    if (m_step != Step::Ready)
        return Connect();
    QTimer::singleShot(0, this, [this, attempt = m_attempt] {
        if (attempt == m_attempt && m_step == Step::Ready)
            BeginHandshake();
    });
}

void CLoginSequence::Cancel()
{
    if (m_step == Step::Idle)
        return;
    const bool ownsSession = Session().Login() == this;
    Release();
    if (ownsSession && Is(LoginStyle::Relogin))
        Session().Close();
    else if (ownsSession)
        Session().Reset();
}

bool CLoginSequence::Enter(Step step, const QString& status)
{
    m_step = step;
    return Survives([&] { emit StatusChanged(status); });
}

bool CLoginSequence::Survives(const std::function<void()>& action)
{
    const QPointer self(this);
    const int attempt = m_attempt;
    action();
    return self && m_attempt == attempt;
}

void CLoginSequence::Ask(Step step, const QString& status, const std::function<bool()>& send, const QString& failure)
{
    if (Enter(step, status) && !send())
        Fail(failure);
}

void CLoginSequence::Fail(const QString& text)
{
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the text may belong to what is about to be reset
    const QString reason = text;
    Cancel();
    emit Failed(reason);
}

void CLoginSequence::FailQuietly(const QString& text)
{
    m_failedQuietly = true;
    Fail(text);
}

void CLoginSequence::Finish()
{
    if (!Is(LoginStyle::Relogin) && !SaveAccountCaches(Session().account, Session().caches) &&
        !Survives([] { TradeMessageBox("公告数据保存错误!请查看系统所作目录的notice子目录."); }))
        return;
    Release();
    Session().MarkLoggedIn();
    if (Is(LoginStyle::Interactive) || Is(LoginStyle::Silent))
        SelectAccount(m_slot);
    emit Succeeded();
}

void CLoginSequence::Release()
{
    if (Session().Login() == this)
        Session().SetLogin(nullptr);
    ++m_attempt;
    m_step = Step::Idle;
    m_form.reset();
    m_search.reset();
}

void CLoginSequence::ChooseHost()
{
    if (Is(LoginStyle::AddAccount) || Is(LoginStyle::Relogin))
        return ConnectToCurrentHost();
    const uint16_t branchNo = m_form ? m_form->branchNo : 0;
    // Without a window the round starts at the primary centre, and a search only chooses where to knock first.
    const bool silent = Is(LoginStyle::Silent);
    if (!(silent ? IsSilentSearchDue() : IsHostSearchDue(branchNo))) {
        m_hosts.StartAt(silent ? ReadPrimaryHost() : FirstHostFor(branchNo));
        return ConnectToCurrentHost();
    }
    if (!Enter(Step::Searching, "正在查找最快的交易中心..."))
        return;
    m_search = std::make_unique<CHostSearch>(branchNo);
    connect(m_search.get(), &CHostSearch::Finished, this, [this, branchNo, silent](int host) {
        // Each note may wait for the folder while the events run, which may end the attempt.
        if (silent && !Survives(NoteSilentSearch))
            return;
        if (host < 0)
            return FailQuietly("连接失败!\r\n错误原因:通讯故障或者服务已关闭.");
        if (silent) {
            m_hosts.StartAt(ReadPrimaryHost());
            m_hosts.Visit(host);
        } else {
            if (!Survives([&] { RememberHostSearch(branchNo, host); }))
                return;
            m_hosts.StartAt(host);
        }
        ConnectToCurrentHost();
    });
}

void CLoginSequence::ConnectToCurrentHost()
{
    if (!Enter(Step::Connecting, "正在连接交易中心..."))
        return;
    if (const trade_host* host = g_tradeHosts.Current())
        Session().Connect({host->address, host->port});
    else
        OnConnectFailed(kUnreachableText);
}

void CLoginSequence::OnConnectFailed(const QString& text)
{
    if (Is(LoginStyle::Relogin))
        return Fail(kReconnectFailedText);
    if (Is(LoginStyle::AddAccount))
        return Fail(text);
    if (!Enter(Step::Connecting, text))
        return;

    const rotation_texts& texts = Is(LoginStyle::Silent) ? kSilentRotation : kInteractiveRotation;
    const std::optional<int> next = m_hosts.NextHost();
    if (!next)
        return Fail(texts.exhausted);
    Button choice = Button::Ok;
    const trade_message question{.text = Format(texts.question, g_tradeHosts.hosts[*next].name),
                                 .buttons = TradeButtons::OkCancel,
                                 .icon = texts.icon};
    if (g_connectOptions.askBeforeNextCentre && !Survives([&] { choice = TradeMessageBox(question); }))
        return;
    if (choice != Button::Ok)
        return FailQuietly(texts.declined);
    m_hosts.MoveTo(*next);
    ConnectToCurrentHost();
}

void CLoginSequence::BeginHandshake()
{
    CTradeSession& session = Session();
    if (!Is(LoginStyle::Relogin)) {
        session.login = m_form->credentials;
        if (m_form->securityMode != SecurityMode::PassPhrase)
            session.login.passPhrase = {};
        session.account = session.login.account;
        session.branch_no = m_form->branchNo;
        session.branchName = m_form->branchName;
        session.caches = LoadAccountLocalData(session.account);
    }
    constexpr char kServerInfoFailed[] = "查询服务器信息失败!";
    if (!Enter(Step::ServerInfo, "正在查询服务器信息...") || RequestServerInfo(session))
        return;
    // Without a window, a centre that cannot be asked gives way to the next.
    if (!Is(LoginStyle::Silent))
        return Fail(kServerInfoFailed);
    session.Close();
    OnConnectFailed(kServerInfoFailed);
}

void CLoginSequence::OnProxyReached()
{
    emit StatusChanged("通过代理服务器连接...");
}

void CLoginSequence::OnRelayReached()
{
    emit StatusChanged("通过绿色通道中转连接...");
}

void CLoginSequence::OnConnected()
{
    if (!Enter(Step::Ready, Is(LoginStyle::AddAccount) ? "请输入帐号和密码添加帐号." : "连接成功...") ||
        !Survives([this] { emit Connected(); }))
        return;
    if (m_form && m_step == Step::Ready)
        BeginHandshake();
}

void CLoginSequence::OnLineFault(LineFault fault, const QString& text)
{
    switch (fault) {
    case LineFault::ConnectFailed: return OnConnectFailed(text);
    case LineFault::TimedOut: return m_step == Step::Connecting ? OnConnectFailed(kTimedOutText) : Fail(kTimedOutText);
    case LineFault::ClosedByPeer: return Fail(Is(LoginStyle::Relogin) ? kReconnectFailedText : kLineLostText);
    case LineFault::Refused: return Fail(text);
    case LineFault::Abandoned: return Fail(kLoginCancelledText);
    }
}
