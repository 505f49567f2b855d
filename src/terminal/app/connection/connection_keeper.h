// Connects and disconnects on the user's command, and gets a lost line back without him.
#pragma once

#include "terminal/app/connection/ds_reconnector.h"
#include "terminal/quote_session/login/login_sequence.h"
#include "terminal/quote_session/transport/connection_loss.h"

class CommandRegistry;

// It is g_sessionFrame, and takes the connections' messages to the main frame.
class CConnectionKeeper : public QObject, public MessageReceiver, public SessionFrame {
    Q_OBJECT
public:
    explicit CConnectionKeeper(QWidget& frame);
    ~CConnectionKeeper() override;

    void RegisterCommands(CommandRegistry& commands);
    // Logs in again without a dialog, as the same user, and tries a few times before it gives up.
    void ReconnectSilently();

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

signals:
    // For the status bar; empty when no attempt is under way or due.
    void ConnectingTextChanged(const QString& text);

private:
    Showing HowShown() const override;
    bool CanWorkOffline() const override { return m_startedOffline; }
    void ShowWaitNotice(const QString& text, int seconds) override;
    ReconnectChoice AskToReconnect(const QString& text, const QString& checkText, bool checked) override;
    void ClosePopups() override;
    void ResetSilentRetries() override { m_failures = 0; }
    void PostConnectCommand() override;

    void OnConnectServer();
    void OnDisconnectServer();
    void OnQuoteDisconnected();
    void OnServerInitialising();
    void OnAttemptEnded(LoginOutcome outcome);
    void RetryOrGiveUp();
    void StopReconnecting();

    QWidget& m_frame;
    const bool m_startedOffline;
    std::unique_ptr<CLoginSequence> m_attempt;
    QByteArray m_listsInUse;
    ClockTimer m_nextAttempt;
    int m_failures = 0;
    CDsReconnector m_ds;
};
