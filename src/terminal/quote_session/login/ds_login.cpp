#include "terminal/quote_session/login/ds_login.h"

#include "terminal/core/common/message_box.h"
#include "terminal/quote_session/login/connect_config.h"

#include <QPointer>

namespace {

constexpr int kBatchSize = 200;
constexpr char kUnreachable[] = "不能连接到第三方市场主站!";

} // namespace

void CDsLogin::Start(CLoginTalk::Continuation then)
{
    m_then = std::move(then);
    m_attempts = 0;
    g_dsOnline = false;
    g_dsHosts.hosts.empty() ? m_then() : Connect();
}

void CDsLogin::Connect()
{
    ++m_attempts;
    m_talk.ShowStatus("正在连接到第三方市场行情主站,请稍等...");
    m_talk.Connect(
        QuoteChannel::Ds, g_dsHosts.Primary().Address(), [this] { LogIn(); },
        [this](CLoginTalk::Break reason) {
            TryNextHost(reason == CLoginTalk::Break::NotConnected ? g_dsConn->GetStatus() : kUnreachable);
        });
}

void CDsLogin::TryNextHost(const QString& status)
{
    g_dsConn->Disconnect();
    m_talk.ShowStatus(status);
    g_dsHosts.primary = (g_dsHosts.primary + 1) % g_dsHosts.Count();
    m_attempts < g_dsHosts.Count() ? Connect() : m_then();
}

void CDsLogin::LogIn()
{
    // The save may wait for the folder while the events run, which may end the login that owns this one and the talk.
    const QPointer talk(&m_talk);
    SaveConnectSettings();
    if (!talk)
        return;
    m_talk.ShowStatus("请求第三方市场服务...");
    m_talk.Ask(LoginPurpose::DsLogin, [this] { OnLoginAnswer(); }).RequestExtLogin(g_sessionUser, g_sessionPassword);
}

void CDsLogin::OnLoginAnswer()
{
    const std::optional<ds_login_answer> answer = g_quoteProtocol->ReadExtLoginAnswer();
    if (!answer) {
        TryNextHost(kUnreachable);
    } else if (answer->accepted) {
        m_talk.Ask(LoginPurpose::DsMarkets, [this] { OnMarkets(); }).RequestExtMarkets();
    } else {
        g_dsConn->Disconnect();
        ShowMessageBox(answer->text);
        m_then();
    }
}

void CDsLogin::OnMarkets()
{
    if (!g_quoteProtocol->ReadExtMarkets())
        return Succeed();
    m_talk.Ask(LoginPurpose::DsHeartbeat, [this] { OnHeartbeat(); }).RequestExtHeartbeat();
}

void CDsLogin::OnHeartbeat()
{
    const std::optional<ds_list_header> header = g_quoteProtocol->ReadExtHeartbeat();
    if (!header)
        return TryNextHost(kUnreachable);
    m_header = *header;
    m_fetch = CheckDsCodeCache(m_header);
    if (!m_fetch.codes && !m_fetch.times)
        return Succeed();

    m_talk.ShowStatus("请求第三方市场商品信息...");
    m_codes = LoadDsCodeList(m_header.codeCount); // none when they were stale
    m_times.clear();
    m_fetch.codes ? AskForCodes() : OnCodesComplete();
}

// A full batch says that more follow, but a server cannot go on beyond the count that it announced.
template <typename Record>
void CDsLogin::TakeBatch(const std::optional<std::vector<Record>>& batch, std::vector<Record>& list, int count,
                         void (CDsLogin::*askAgain)(), void (CDsLogin::*next)())
{
    if (!batch)
        return TryNextHost(kUnreachable);
    list.insert(list.end(), batch->begin(), batch->end());
    m_talk.ShowProgress(int(list.size()), count);
    (this->*(batch->size() == kBatchSize && std::ssize(list) <= count ? askAgain : next))();
}

void CDsLogin::AskForCodes()
{
    const auto onBatch = [this] {
        TakeBatch(g_quoteProtocol->ReadExtCodeList(), m_codes, m_header.codeCount, &CDsLogin::AskForCodes,
                  &CDsLogin::OnCodesComplete);
    };
    m_talk.Ask(LoginPurpose::DsCodeList, onBatch).RequestExtCodeList(int(m_codes.size()), kBatchSize);
}

void CDsLogin::OnCodesComplete()
{
    m_fetch.times ? AskForTimes() : SaveLists();
}

void CDsLogin::AskForTimes()
{
    const auto onBatch = [this] {
        TakeBatch(g_quoteProtocol->ReadExtTradingTimes(), m_times, m_header.timesCount, &CDsLogin::AskForTimes,
                  &CDsLogin::SaveLists);
    };
    m_talk.Ask(LoginPurpose::DsTradingTimes, onBatch).RequestExtTradingTimes(int(m_times.size()), kBatchSize);
}

// The header vouches for both lists, so it is written when both have come.
void CDsLogin::SaveLists()
{
    if (!AppendDsTimeCache(m_times) || !SaveDsCodeCacheHeader(m_header) || !AppendDsCodeCache(m_codes))
        DeleteDsCaches();
    Succeed();
}

void CDsLogin::Succeed()
{
    g_dsOnline = true;
    m_then();
}
