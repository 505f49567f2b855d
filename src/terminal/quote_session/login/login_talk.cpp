#include "terminal/quote_session/login/login_talk.h"

#include "platform/format.h"
#include "terminal/core/common/request_serial.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/quote_session/login/connect_config.h"

CLoginTalk::CLoginTalk()
{
    g_answerWnd = g_connectDlg = this;
}

CLoginTalk::~CLoginTalk()
{
    g_answerWnd = m_formerAnswerWnd;
    g_connectDlg = nullptr;
}

void CLoginTalk::Connect(QuoteChannel channel, const host_address& host, Continuation then,
                         std::function<void(Break)> onBreak)
{
    m_channel = channel;
    m_onBreak = std::move(onBreak);
    g_reconnectState[size_t(channel)] = ReconnectState::None;
    Line().Disconnect();
    Line().ResetSendQueue();
    Await(Awaiting::Line, std::move(then));
    Line().SetHost(host.host, host.port);
    Line().Connect();
}

CQuoteProtocol& CLoginTalk::Ask(LoginPurpose purpose, Continuation then)
{
    Await(Awaiting::Answer, std::move(then));
    StampRequest(NextRequestSerial(m_serial, SerialOwner::ConnectDialog), int(purpose));
    return *g_quoteProtocol;
}

void CLoginTalk::Download(const login_file& file, const std::function<void(CFileDownload::Result)>& then)
{
    m_download.emplace(file.name, file.path);
    AskForFile(file, then);
}

void CLoginTalk::AskForFile(const login_file& file, const std::function<void(CFileDownload::Result)>& then)
{
    Ask(m_download->IsFetchingParts() ? file.partPurpose : file.infoPurpose, [this, file, then] {
        if (const auto result = m_download->ReadAnswer(); result != CFileDownload::Result::Unfinished)
            return then(result);
        ShowProgress(file.progressFormat, m_download->Received(), m_download->Size());
        AskForFile(file, then);
    });
    m_download->RequestNext();
}

void CLoginTalk::ShowProgress(const char* format, int done, int total)
{
    ShowStatus(Format(format, int64_t(done) * 100 / total));
    ShowProgress(done, total);
}

void CLoginTalk::Await(Awaiting what, Continuation then)
{
    m_awaiting = what;
    m_then = std::move(then);
    m_timeLimit.Start(g_connectConfig.logoTimeOut, [this] { BreakOff(Break::TimedOut); });
}

void CLoginTalk::Stop()
{
    m_awaiting = Awaiting::Nothing;
    m_timeLimit.Stop();
}

void CLoginTalk::Proceed()
{
    Stop();
    std::exchange(m_then, {})();
}

void CLoginTalk::BreakOff(Break reason)
{
    Stop();
    Line().Disconnect();
    std::exchange(m_onBreak, {})(reason);
}

MsgResult CLoginTalk::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_SOCKET_CONNECTED:
        if (m_awaiting == Awaiting::Line && QuoteChannel(lParam) == m_channel)
            wParam ? Proceed() : BreakOff(Break::NotConnected);
        return 1;
    case UM_HQ_ANSWER:
        if (m_awaiting == Awaiting::Answer && QuoteChannel(wParam) == m_channel &&
            Line().Answer().header.serial == m_serial)
            Line().Answer().damaged ? BreakOff(Break::Damaged) : Proceed();
        return 1;
    case UM_CONNECTION_CLOSED:
        if (m_awaiting == Awaiting::Answer && !Line().IsConnected())
            BreakOff(Break::LineClosed);
        return 1;
    case UM_LOGIN_CONNECTION_FAILED: emit TurnedAway(); return 1;
    case UM_LOGIN_TRY_NEXT_HOST: emit NextHostDue(); return 1;
    }
    return 0;
}
