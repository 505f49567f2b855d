// The login from the choice of a host to the last list, as g_sessionUser. It needs no window: the connect dialog is
// one view of it. Afterwards the caller loads what it brought (LoadMarketData).
#pragma once

#include "terminal/quote_session/hosts/host_rotation.h"
#include "terminal/quote_session/login/ds_login.h"
#include "terminal/quote_session/login/initial_data.h"

enum class LoginOutcome {
    Online,
    Failed, // it may be started again
    Fatal,  // the server's lists are unusable or cannot be stored
};

// Takes every answer of the quote servers for as long as it lives.
class CLoginSequence : public QObject {
    Q_OBJECT
public:
    CLoginSequence();
    ~CLoginSequence() override;

    // For the first login of a run: settles the session's user before each attempt. False ends the attempt.
    void SetUserCheck(std::function<bool()> check) { m_verifyUser = std::move(check); }

    // For a reconnect in the background: one attempt, at the current host, and no message about its failure.
    void BeSilent() { m_silent = true; }

    void Start();
    // Closes the lines of an attempt under way. Ended does not follow.
    void Abort();
    bool IsRunning() const { return m_running; }

signals:
    // Also for each attempt that follows a failed one by itself. g_quoteHosts.primary is its host.
    void AttemptStarted();
    void StatusChanged(const QString& text);
    void ProgressChanged(int done, int total);
    void Ended(LoginOutcome outcome);
    // After Ended: the user must prove a trading account first, at one of these branch offices unless there are none.
    void TradeVerificationDemanded(const QStringList& branchIds);

private:
    bool ChooseFastestHost();
    void Connect();
    void OnBreak(CLoginTalk::Break reason);
    void TryNextHost();

    void SendUser();
    void OnUserLogin();
    void OnUserCheck();
    void LogIn();
    void OnLogin();
    void FetchBackupHosts();
    void CheckVersion();
    void OnVersion();
    void UpdateBrokerFile();
    void FetchNewsCategories();
    void FetchWarningDefinitions();
    void FetchUrgentNotice();
    void FetchStatusNotice();
    void OnInitialData(CInitialData::Result result);
    void FinishLogin();

    void Fail(const QString& status);
    void End(LoginOutcome outcome);

    CLoginTalk m_talk;
    CInitialData m_initialData{m_talk};
    CDsLogin m_dsLogin{m_talk};
    CHostRotation m_rotation;
    std::function<bool()> m_verifyUser;
    CInitialData::Versions m_listVersions;
    bool m_running = false;
    bool m_maySearch = true;
    bool m_silent = false;
};
