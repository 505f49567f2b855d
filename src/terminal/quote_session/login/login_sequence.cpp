#include "terminal/quote_session/login/login_sequence.h"

#include "platform/files.h"
#include "platform/format.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/files/unzip.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/hosts/host_probe.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/login/trade_verification.h"

#include <QPointer>

namespace {

constexpr char kConnectionFailed[] = "连接失败!";
constexpr char kBadAnswer[] = "主站的应答数据有误,请重新连接!";

// The firm's package may bring new trading settings and new host lists.
void InstallBrokerPackage(const QString& path)
{
    const UnzipResult unpacked = UnzipToFolder(path, g_userDir);
    if (!unpacked.complete) {
        RemoveFile(path); // or it would count as current
        return;
    }
    if (const auto config = ReadFile(UserPath("embwt.cfg")); config && unpacked.hasTradeConfig) {
        SaveFile(HomePath("embwt.cfg"), *config);
        RemoveFile(UserPath("embwt.cfg"));
    }
    if (unpacked.hasHostList) {
        Profile config(ConnectConfigPath());
        CopyHostLists(Profile(UserPath("newhost.lst")), config);
        config.Save();
    }
}

} // namespace

CLoginSequence::CLoginSequence()
{
    connect(&m_talk, &CLoginTalk::StatusChanged, this, &CLoginSequence::StatusChanged);
    connect(&m_talk, &CLoginTalk::ProgressChanged, this, &CLoginSequence::ProgressChanged);
    connect(&m_talk, &CLoginTalk::TurnedAway, this, [this] { Fail(kConnectionFailed); });
    connect(&m_talk, &CLoginTalk::NextHostDue, this, [this] {
        if (!m_running && m_rotation.Advance())
            Start();
    });
}

CLoginSequence::~CLoginSequence()
{
    Abort();
}

void CLoginSequence::Start()
{
    m_running = true;
    emit AttemptStarted();
    emit StatusChanged("正在连接服务器...");
    // Both let events through, so the attempt may be aborted meanwhile.
    const bool mayConnect = ChooseFastestHost() && m_running && (!m_verifyUser || m_verifyUser());
    if (m_running)
        mayConnect ? Connect() : End(LoginOutcome::Failed);
}

bool CLoginSequence::ChooseFastestHost()
{
    if (std::exchange(g_quoteHostPicked, false) || m_silent)
        m_maySearch = false;
    if (m_rotation.HasRetried() || !g_settings.nlb || g_quoteHosts.Count() < 2 || !std::exchange(m_maySearch, false))
        return true;
    emit StatusChanged("正在查找最快的主站...");
    const std::optional<int> fastest = FindFastestQuoteHost(g_quoteHosts, [this] { return !m_running; });
    if (!m_running)
        return false;
    if (!fastest) {
        emit StatusChanged("查找最快的主站失败,请检查通讯设置!");
        return false;
    }
    g_quoteHosts.primary = *fastest;
    emit AttemptStarted();
    return true;
}

void CLoginSequence::Connect()
{
    const CHostRotation::Target target = m_rotation.TakeTarget();
    if (target.address.host.isEmpty()) {
        emit StatusChanged("不能连接到行情主站!");
        return TryNextHost();
    }
    emit StatusChanged(target.isBackup ? "正在连接到备份主站,请稍等..." : "正在连接到主站,请稍等...");
    g_preLoginPhase = !m_silent;
    g_dsConn->Disconnect();
    g_isOnline = g_dsOnline = false;
    m_talk.Connect(
        QuoteChannel::Quote, target.address, [this] { SendUser(); }, std::bind_front(&CLoginSequence::OnBreak, this));
}

void CLoginSequence::OnBreak(CLoginTalk::Break reason)
{
    if (reason == CLoginTalk::Break::LineClosed)
        return Fail(kConnectionFailed);
    if (reason == CLoginTalk::Break::Damaged)
        return Fail(kBadAnswer);
    if (reason == CLoginTalk::Break::NotConnected && IsPreOpenTime())
        return Fail("行情正在初始化,请稍候再连接!");
    emit StatusChanged(reason == CLoginTalk::Break::TimedOut ? "连接超时!" : g_quoteConn->GetStatus());
    TryNextHost();
}

void CLoginSequence::TryNextHost()
{
    !m_silent&& m_rotation.Advance() ? Start() : End(LoginOutcome::Failed);
}

void CLoginSequence::SendUser()
{
    if (g_tradeVerified || g_userHostLoggedIn || g_loginType == LoginType::Trading) {
        m_talk.Ask(LoginPurpose::UserCheck, [this] { OnUserCheck(); }).RequestUserCheck(g_sessionUser);
    } else {
        m_talk.Ask(LoginPurpose::UserLogin, [this] { OnUserLogin(); })
            .RequestUserLogin(g_sessionUser, g_sessionPassword, g_loginType == LoginType::HeadOffice);
    }
}

void CLoginSequence::OnUserLogin()
{
    const std::optional<user_login_answer> answer = g_quoteProtocol->ReadUserLoginAnswer();
    if (!answer || !answer->accepted)
        return Fail(answer ? answer->message : kBadAnswer);
    if (!NeedsTradeVerification(answer->needsTradeVerification))
        return LogIn();
    Fail({});
    emit TradeVerificationDemanded(answer->branchIds);
}

void CLoginSequence::OnUserCheck()
{
    g_quoteProtocol->ReadUserCheck() ? LogIn() : Fail("请求被拒绝!");
}

void CLoginSequence::LogIn()
{
    g_preLoginPhase = false;
    emit StatusChanged("初始化数据...");
    m_talk.Ask(LoginPurpose::Login, [this] { OnLogin(); }).RequestLogin();
}

void CLoginSequence::OnLogin()
{
    const std::optional<login_answer> answer = g_quoteProtocol->ReadLoginAnswer();
    if (!answer)
        return Fail(kBadAnswer);
    if (!answer->accepted) {
        Fail(kConnectionFailed);
        if (!m_silent)
            ShowMessageBox(
                "主站拒绝提供服务!可能原因:\n1.您用的是测试版，请下载正式版 \n2.主站端太忙 \n3.其它原因 \n请检查通讯设置.",
                PromptIcon::Information);
        return;
    }
    m_listVersions = answer->codeLists;
    answer->hasBackupHosts ? FetchBackupHosts() : CheckVersion();
}

void CLoginSequence::FetchBackupHosts()
{
    const auto onList = [this] {
        if (const QByteArray list = g_quoteProtocol->ReadAnswerText().Part(); !list.isEmpty())
            SaveFile(BackupListPath(g_quoteConn->GetHost()), list);
        CheckVersion();
    };
    emit StatusChanged("提取备份信息...");
    m_talk.Ask(LoginPurpose::BackupHosts, onList).RequestFilePart("hostbak.ini", 0);
}

void CLoginSequence::CheckVersion()
{
    const connect_config& config = g_connectConfig;
    emit StatusChanged("提取通行证信息...");
    m_talk.Ask(LoginPurpose::VersionCheck, [this] { OnVersion(); })
        .RequestVersionCheck(config.qsid, float(ParseDouble(config.mainVersion)), config.whichAutoUpInfo);
}

void CLoginSequence::OnVersion()
{
    if (!g_connectConfig.noAutoup) {
        const std::optional<version_answer> answer = g_quoteProtocol->ReadVersionCheck();
        if (!answer)
            return Fail(kBadAnswer);
        if (!answer->accepted) {
            Fail(answer->refusal);
            if (!m_silent)
                ShowMessageBox(answer->refusal, PromptIcon::Error);
            return;
        }
    }
    const bool hasBrokerFile = IsSafeRelativePath(g_connectConfig.otherFileName) && !g_connectConfig.debugMode;
    hasBrokerFile ? UpdateBrokerFile() : FetchNewsCategories();
}

void CLoginSequence::UpdateBrokerFile()
{
    const QString& name = g_connectConfig.otherFileName;
    const login_file file{name, UserPath(name), LoginPurpose::BrokerFileInfo, LoginPurpose::BrokerFilePart,
                          "更新信息文件%3d%%"};
    emit StatusChanged("更新券商信息文件...");
    m_talk.Download(file, [this, path = file.path](CFileDownload::Result result) {
        // Installing may wait for the folder while the events run, which may end the login and take it away, and
        // this function with it.
        const QPointer self(this);
        const QString archive = path;
        if (result == CFileDownload::Result::Updated && IsZipFileName(archive))
            InstallBrokerPackage(archive);
        EndPackageRenewal(archive);
        if (self)
            FetchNewsCategories();
    });
}

void CLoginSequence::FetchNewsCategories()
{
    const auto onCategories = [this] {
        g_quoteProtocol->ReadNewsCategories();
        HasServerFeature(ServerFeature::ServerWarnings) ? FetchWarningDefinitions() : FetchUrgentNotice();
    };
    emit StatusChanged("提取远程消息配置...");
    m_talk.Ask(LoginPurpose::NewsCategories, onCategories).RequestNewsCategories();
}

void CLoginSequence::FetchWarningDefinitions()
{
    const auto onDefinitions = [this] {
        g_srvWarnConditions = g_quoteProtocol->ReadWarningDefinitions();
        ReadServerWarnFlags();
        FetchUrgentNotice();
    };
    m_talk.Ask(LoginPurpose::WarningDefinitions, onDefinitions).RequestWarningDefinitions();
}

void CLoginSequence::FetchUrgentNotice()
{
    const auto onNotice = [this] {
        g_quoteProtocol->ReadUrgentNotice();
        FetchStatusNotice();
    };
    m_talk.Ask(LoginPurpose::UrgentNotice, onNotice).RequestUrgentNotice(g_sessionUser);
}

void CLoginSequence::FetchStatusNotice()
{
    const auto onNotice = [this] {
        g_quoteProtocol->ReadStatusNotice();
        m_initialData.Update(m_listVersions, std::bind_front(&CLoginSequence::OnInitialData, this));
    };
    emit StatusChanged("提取通告...");
    m_talk.Ask(LoginPurpose::StatusNotice, onNotice).RequestStatusNotice();
}

void CLoginSequence::OnInitialData(CInitialData::Result result)
{
    switch (result) {
    case CInitialData::Result::Done: return FinishLogin();
    case CInitialData::Result::BadAnswer: return Fail(kBadAnswer);
    case CInitialData::Result::NotSaved: return Fail(kConnectionFailed);
    case CInitialData::Result::Unusable: return End(LoginOutcome::Fatal);
    }
}

void CLoginSequence::FinishLogin()
{
    // The save may wait for the folder while the events run, which may end the login and take it away.
    const QPointer self(this);
    SaveConnectSettings();
    if (!self)
        return;
    if (m_verifyUser) {
        g_isGuest = g_loginType == LoginType::Browse || IsGuestName(g_sessionUser);
        if (g_isGuest)
            g_sessionUser = kGuestName;
    }
    // The quote line may drop while the other server is talked to.
    const auto finish = [this] { g_quoteConn->IsConnected() ? End(LoginOutcome::Online) : Fail(kConnectionFailed); };
    g_useDsMarkets ? m_dsLogin.Start(finish) : finish();
}

void CLoginSequence::Fail(const QString& status)
{
    emit StatusChanged(status);
    End(LoginOutcome::Failed);
}

void CLoginSequence::End(LoginOutcome outcome)
{
    if (outcome == LoginOutcome::Online) {
        m_running = g_offlineMode = false;
        g_isOnline = true;
    } else {
        Abort();
    }
    emit Ended(outcome);
}

void CLoginSequence::Abort()
{
    if (!std::exchange(m_running, false))
        return;
    m_talk.Stop();
    g_quoteConn->Disconnect();
    g_dsConn->Disconnect();
    g_preLoginPhase = g_isOnline = g_dsOnline = false;
}
