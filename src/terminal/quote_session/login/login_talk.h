// The login's talk with the two quote servers: one step at a time, each with its time limit and its continuation.
#pragma once

#include "platform/clock_timer.h"
#include "platform/messages.h"
#include "terminal/quote_session/login/file_download.h"
#include "terminal/quote_session/protocol/quote_protocol.h"

#include <functional>

// What a request of the login is for.
enum class LoginPurpose {
    DsLogin = 101,
    DsHeartbeat = 102,
    DsCodeList = 103,
    DsTradingTimes = 104,
    DsMarkets = 105,
    ShenzhenCount = 107,
    ShanghaiCount = 108,
    ShenzhenList = 109,
    ShanghaiList = 110,
    StatusNotice = 111,
    WarningDefinitions = 112,
    UserCheck = 116,
    BaseInfo = 117,
    CapitalChanges = 118,
    SectorFileInfo = 119,
    SectorFilePart = 120,
    PackageInfo = 121,
    PackagePart = 122,
    UserLogin = 123,
    BrokerFileInfo = 124,
    BrokerFilePart = 125,
    BackupHosts = 141,
    UrgentNotice = 144,
    Login = 146,
    NewsCategories = 148,
    VersionCheck = 153,
};

struct login_file {
    QString name;
    QString path;
    LoginPurpose infoPurpose;
    LoginPurpose partPurpose;
    const char* progressFormat;
};

// While it lives it is g_answerWnd and g_connectDlg.
class CLoginTalk : public QObject, public MessageReceiver {
    Q_OBJECT
public:
    using Continuation = std::function<void()>;
    enum class Break { NotConnected, TimedOut, LineClosed, Damaged }; // Damaged: the answer failed on the way

    CLoginTalk();
    ~CLoginTalk() override;

    // The steps that follow are on this channel. `onBreak` ends whichever of them fails.
    void Connect(QuoteChannel channel, const host_address& host, Continuation then, std::function<void(Break)> onBreak);
    // Stamps the request that the caller makes of the result: Ask(purpose, then).RequestLogin().
    CQuoteProtocol& Ask(LoginPurpose purpose, Continuation then);
    void Download(const login_file& file, const std::function<void(CFileDownload::Result)>& then);
    // Forgets the step under way, and leaves the line as it is.
    void Stop();

    void ShowStatus(const QString& text) { emit StatusChanged(text); }
    void ShowProgress(int done, int total) { emit ProgressChanged(done, total); }
    // The format takes the percentage.
    void ShowProgress(const char* format, int done, int total);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

signals:
    void StatusChanged(const QString& text);
    void ProgressChanged(int done, int total);
    // The quote server closed the line before the login; and later, the user has read why that may be.
    void TurnedAway();
    void NextHostDue();

private:
    enum class Awaiting { Nothing, Line, Answer };

    CQuoteConnection& Line() const { return m_channel == QuoteChannel::Quote ? *g_quoteConn : *g_dsConn; }
    void Await(Awaiting what, Continuation then);
    void AskForFile(const login_file& file, const std::function<void(CFileDownload::Result)>& then);
    void Proceed();
    void BreakOff(Break reason);

    const QPointer<QObject> m_formerAnswerWnd = g_answerWnd;
    QuoteChannel m_channel = QuoteChannel::Quote;
    Awaiting m_awaiting = Awaiting::Nothing;
    Continuation m_then;
    std::function<void(Break)> m_onBreak;
    ClockTimer m_timeLimit;
    uint16_t m_serial = 0;
    std::optional<CFileDownload> m_download;
};
