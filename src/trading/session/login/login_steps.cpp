// The handshake: each answer is read, and brings the next request.

#include "platform/files.h"
#include "platform/format.h"
#include "trading/session/account_lists.h"
#include "trading/session/answers/field_values.h"
#include "trading/session/environment.h"
#include "trading/session/login/login_sequence.h"
#include "trading/session/message_box.h"
#include "trading/session/settings/host_list.h"
#include "trading/session/settings/trade_settings.h"

namespace {

constexpr int kMaxLoginNotice = 1024;

// A record that cannot be read counts as a refusal.
CWtCommon RecordOf(const trade_answer& answer, StructId request, const char* damaged = "创建字典数据错误!")
{
    return answer.Record(AnswerOf(request)).value_or(CWtCommon::Failure(-1, damaged));
}

LoginProblem RefusalOf(const CWtCommon& record)
{
    if (record.GetReturnNo() == CWtCommon::kSuccess)
        return std::nullopt;
    return record.GetErrmsg().isEmpty() ? GetLoginErrorText(record.GetReturnNo()) : record.GetErrmsg();
}

LoginProblem CheckSecurityLevelSupported(const security_state& security, SecurityMode mode)
{
    if (security.centreHasService || mode < SecurityMode::PassPhrase)
        return std::nullopt;
    return "交易中心不支持安全认证服务,您不能以此安全级别登录!\r\n如果您是客户,请不要擅自修改配置文件!";
}

// The Birx broker's B-share accounts are the short ones, and cannot share a window with those of full length.
bool MixesBShareAccounts(const QString& first, const QString& added)
{
    constexpr int kLongestBShareAccount = 6;
    const int full = Profile(BranchConfigPath()).Int("VYYB", "MAXACCOUNTLEN");
    const auto [shorter, longer] = std::minmax({GbkWidth(first), GbkWidth(added)});
    return shorter != longer && ((shorter <= kLongestBShareAccount && longer == full) ||
                                 (longer <= kLongestBShareAccount && shorter == full));
}

// The file may be another account's, or cleaned away, even when this account's cached copy is up to date.
void InstallRemoteSettings(const trade_account& account)
{
    if (const QByteArray settings = account.caches.Item(CacheItem::RemoteSettings); !settings.isEmpty())
        SaveFile(RemoteSettingsPath(), settings);
    LoadRemoteTradeSettings();
}

} // namespace

void CLoginSequence::OnAnswer(const trade_answer& answer)
{
    struct Handler {
        Step step;
        uint16_t kind;
        uint16_t tag;
        void (CLoginSequence::*read)(const trade_answer&);
    };
    static constexpr Handler kHandlers[] = {
        {Step::ServerInfo, kServerInfoKind, 0, &CLoginSequence::OnServerInfo},
        {Step::SessionKey, kSessionKeyKind, 0, &CLoginSequence::OnSessionKey},
        {Step::Login, kLoginKind, 0, &CLoginSequence::OnLogin},
        {Step::SecurityInfo, kSecurityInfoKind, 0, &CLoginSequence::OnSecurityInfo},
        {Step::LoginInfo, kLoginInfoKind, 0, &CLoginSequence::OnLoginInfo},
        {Step::AccountInfo, kListKind, kAccountInfoTag, &CLoginSequence::OnAccountInfo},
        {Step::Holders, kListKind, kHolderListTag, &CLoginSequence::OnHolders},
        {Step::Banks, kListKind, kBankListTag, &CLoginSequence::OnBanks},
    };
    // Only the answer that the step waits for, and only once: a repeated one must not bring a request twice.
    const auto* handler = std::ranges::find(kHandlers, m_step, &Handler::step);
    if (handler == std::end(kHandlers) || handler->kind != answer.kind || handler->tag != answer.tag)
        return;
    m_step = Step::Reading;
    (this->*handler->read)(answer);
}

void CLoginSequence::OnServerInfo(const trade_answer& answer)
{
    CTradeSession& session = Session();
    const std::optional<server_info> info = ParseServerInfo(answer.data, session);
    if (!info || !session.Crypto().Setup(info->cipher))
        return Fail(kDamagedAnswerText);
    if (m_form->verifyBroker && session.brokerId.compare(g_brokerId, Qt::CaseInsensitive) != 0)
        return Fail("客户端与后端服务器的券商标识不一致!");
    g_singleAccountOnly = info->singleAccountOnly;

    if (!Is(LoginStyle::Relogin)) {
        m_dictionaries = info->keyRequest.securityDictionary ? Dictionaries::TradingAndSecurity : Dictionaries::Trading;
        if (!ShowServerNotices(*info))
            return;
    }
    Ask(
        Step::SessionKey, Is(LoginStyle::Silent) ? "正在准备登录环境..." : "正在准备环境...",
        [&] { return RequestSessionKey(session, info->keyRequest); }, "登录准备过程失败!");
}

bool CLoginSequence::ShowServerNotices(const server_info& info)
{
    if (info.callboard && !Survives([&] { emit CallboardArrived(*info.callboard); }))
        return false;
    if (!info.testSystem)
        return true;

    Button choice = Button::Ok;
    const trade_message question{
        .text = "交易后台系统正处于测试中,您要继续操作吗?\r\n20秒内您不选择的话,系统将自动进入登录过程.",
        .buttons = TradeButtons::OkCancel,
        .timing = MessageTiming::AutoClose};
    if (!Enter(Step::Reading, "交易后台系统正处于测试中...") || !Survives([&] { choice = TradeMessageBox(question); }))
        return false;
    if (choice != Button::Ok)
        Fail("您取消了登录操作.");
    return choice == Button::Ok;
}

void CLoginSequence::OnSessionKey(const trade_answer& answer)
{
    CTradeSession& session = Session();
    if (const LoginProblem problem = ParseSessionAnswer(answer.data, session, session.Crypto(), m_dictionaries))
        return Fail(*problem);
    if (const LoginProblem problem = CheckSecurityLevelSupported(session.security, m_form->securityMode))
        return Fail(*problem);
    Ask(
        Step::Login, Is(LoginStyle::Silent) ? "正在校验帐号和密码..." : "正在校验帐号...",
        [&] { return RequestLogin(session, m_form->opening); }, "帐号校验失败!");
}

void CLoginSequence::OnLogin(const trade_answer& answer)
{
    CTradeSession& session = Session();
    const CWtCommon record = RecordOf(answer, StructId::Login);
    if (const LoginProblem problem = RefusalOf(record))
        return Fail(*problem);
    if (const LoginProblem problem = CheckAccount(record.FirstLine().GetItemValueFromID(FieldId::Account)))
        return Fail(*problem);
    if (const LoginProblem problem = ParseLoginAnswer(record, session))
        return Fail(*problem);
    SaveLoginCookie(session.brokerId, session.branch_no, session.account);

    const trade_message notice{.text = LeftGbk(record.FirstLine().GetItemValueFromID(FieldId::Text), kMaxLoginNotice),
                               .color = MessageColor::Red};
    if (!notice.text.isEmpty() && !Survives([&] { TradeMessageBox(notice); }))
        return;
    if (Is(LoginStyle::Relogin))
        return Finish();
    if (!Survives([this] { emit AccountAccepted(); }))
        return;
    if (session.security.centreHasService && g_edition != Edition::Qaln)
        AskSecurityInfo();
    else
        AskLoginInfo();
}

LoginProblem CLoginSequence::CheckAccount(const QString& account) const
{
    if (Is(LoginStyle::Relogin))
        return std::nullopt;
    if (IsAccountOpen(account))
        return Format("帐号 %s 已经成功登录!\r\n系统不允许添加跟现有帐号相同的帐号!", account);
    if (Is(LoginStyle::AddAccount) && g_edition == Edition::Birx && MixesBShareAccounts(MainSession().account, account))
        return "错误可能原因:\r\n1 系统暂不支持B股的帐号跟其他非B股帐号同时登录;\r\n2 您输入的不是完整的资金帐号.";
    return std::nullopt;
}

void CLoginSequence::AskSecurityInfo()
{
    certificate_lookup certificate;
    if (m_form->securityMode == SecurityMode::Certificate)
        certificate = m_form->findCertificate(Session());
    if (certificate.problem)
        return Fail(*certificate.problem);
    Ask(
        Step::SecurityInfo, "正在获取安全信息...",
        [&] { return RequestSecurityInfo(Session(), m_form->securityMode, certificate.data); },
        "获取交易中心安全信息失败!");
}

void CLoginSequence::OnSecurityInfo(const trade_answer& answer)
{
    const CWtCommon record = RecordOf(answer, StructId::SecurityInfo);
    if (const LoginProblem problem = RefusalOf(record))
        return Fail(*problem);
    ParseSecurityInfo(record, Session().security);
    AskLoginInfo();
}

void CLoginSequence::AskLoginInfo()
{
    Ask(
        Step::LoginInfo, "正在获取登录信息...", [this] { return RequestLoginInfo(Session()); },
        "获取客户端登录信息失败!");
}

void CLoginSequence::OnLoginInfo(const trade_answer& answer)
{
    if (const LoginProblem problem = ParseLoginInfo(answer.data, Session()))
        return Fail(*problem);
    if (!Is(LoginStyle::AddAccount))
        InstallRemoteSettings(Session());
    if (!Survives([] { SavePrimaryHost(g_tradeHosts.current); }))
        return;
    Ask(
        Step::AccountInfo, "正在获取帐号相关信息...", [this] { return RequestAccountInfo(Session()); },
        "获取缓存信息失败!");
}

void CLoginSequence::OnAccountInfo(const trade_answer& answer)
{
    CTradeSession& session = Session();
    const CWtCommon record = RecordOf(answer, StructId::AccountInfo, "创建缓存字典失败");
    if (const LoginProblem problem = RefusalOf(record))
        return Fail(*problem);
    session.cache = record.ExtractCacheField(session.tradeDict);
    m_step = Step::Holders;
    if (!RequestHolderList(session))
        Fail(kHolderListFailedText);
}

void CLoginSequence::OnHolders(const trade_answer& answer)
{
    switch (StoreHolderPage(Session(), answer)) {
    case ListProgress::MoreToCome: m_step = Step::Holders; return;
    case ListProgress::Failed: return Fail(kHolderListFailedText);
    case ListProgress::Complete: break;
    }
    // A broker without bank transfers has no such request in its dictionary.
    m_step = Step::Banks;
    if (!g_serverOptions.fetchBanksAtLogin || !RequestBankList(Session()))
        Finish();
}

void CLoginSequence::OnBanks(const trade_answer& answer)
{
    if (StoreBankList(Session(), answer) == ListProgress::Failed)
        Fail(kBankListFailedText);
    else
        Finish();
}
