// The one login state machine, for both login dialogs and for the re-login after a lost line. It has no widgets.
//
//   Idle -> Searching -> Connecting -> Ready -> ServerInfo -> SessionKey -> Login
//        -> SecurityInfo -> LoginInfo -> AccountInfo -> Holders -> Banks -> Idle
//
// Searching, SecurityInfo and Banks depend on settings, and a re-login ends after Login. Each Start ends in one
// Succeeded or Failed, always from the event loop, unless it is cancelled; after Failed it may be started again.
#pragma once

#include "trading/session/login/host_rotation.h"
#include "trading/session/login/login_answers.h"

#include <QObject>

#include <functional>
#include <memory>

class CHostSearch;

enum class LoginStyle {
    Interactive, // the first account, in the login dialog
    AddAccount,  // a further one, at the centre that is in use
    Silent,      // the first account, from the host's record
    Relogin,
};

struct certificate_lookup {
    QByteArray data;
    LoginProblem problem;
};

struct login_form {
    login_credentials credentials;
    SecurityMode securityMode = SecurityMode::VerificationCode;
    // For SecurityMode::Certificate. It is called once the centre has named the account; the certificate's password
    // stays with it and never reaches the line.
    std::function<certificate_lookup(const trade_account&)> findCertificate;
    // Where the installation lists branches.
    uint16_t branchNo = 0;
    QString branchName;
    std::optional<online_opening> opening;
    // The shell verifies an account for the terminal, so the centre must be this installation's broker's.
    bool verifyBroker = false;
};

class CLoginSequence : public QObject, private SessionLogin {
    Q_OBJECT

public:
    enum class Step {
        Idle,
        Searching,
        Connecting,
        Ready, // connected by Connect, and waiting for Start
        ServerInfo,
        SessionKey,
        Login,
        SecurityInfo,
        LoginInfo,
        AccountInfo,
        Holders,
        Banks,
        Reading, // an answer has come, and the next request waits for the user to close a notice
    };

    // `slot` is a free one of g_sessions; for a re-login, the account's own.
    CLoginSequence(int slot, LoginStyle style, QObject* parent = nullptr);
    // Cancels.
    ~CLoginSequence() override;

    // Opens the line while the user is still typing. It ends in Connected or Failed.
    void Connect();
    // Connects, unless Connect has, and logs in. Ignored while a login is running.
    void Start(login_form form);
    // Closes the line and frees the slot, without a signal. An account that has logged in stays.
    void Cancel();

    Step CurrentStep() const { return m_step; }
    bool IsRunning() const { return m_form.has_value(); }
    // The last failure is one for the status line only: a search without result, or the user's own refusal to go on.
    bool FailedQuietly() const { return m_failedQuietly; }

signals:
    // Any slot may open a dialog, cancel the login or delete it.
    void StatusChanged(const QString& text);
    void Connected();
    // The login goes on when the slot returns.
    void CallboardArrived(const trade_notice& notice);
    // The centre has accepted account and password: the moment to remember the account.
    void AccountAccepted();
    // The first account is now the current one; a further one becomes so by SelectAccount.
    void Succeeded();
    void Failed(const QString& text);

private:
    CTradeSession& Session() const { return g_sessions[m_slot]; }
    bool Is(LoginStyle style) const { return m_style == style; }
    // Both give false when a slot or the user has ended the attempt, and this object may be gone.
    [[nodiscard]] bool Enter(Step step, const QString& status);
    [[nodiscard]] bool Survives(const std::function<void()>& action);
    void Ask(Step step, const QString& status, const std::function<bool()>& send, const QString& failure);
    void Fail(const QString& text);
    void FailQuietly(const QString& text);
    void Finish();
    void Release();

    void ChooseHost();
    void ConnectToCurrentHost();
    void OnConnectFailed(const QString& text);
    void BeginHandshake();

    void OnProxyReached() override;
    void OnRelayReached() override;
    void OnConnected() override;
    void OnAnswer(const trade_answer& answer) override;
    void OnLineFault(LineFault fault, const QString& text) override;

    void OnServerInfo(const trade_answer& answer);
    void OnSessionKey(const trade_answer& answer);
    void OnLogin(const trade_answer& answer);
    void OnSecurityInfo(const trade_answer& answer);
    void OnLoginInfo(const trade_answer& answer);
    void OnAccountInfo(const trade_answer& answer);
    void OnHolders(const trade_answer& answer);
    void OnBanks(const trade_answer& answer);

    [[nodiscard]] bool ShowServerNotices(const server_info& info);
    LoginProblem CheckAccount(const QString& account) const;
    void AskSecurityInfo();
    void AskLoginInfo();

    const int m_slot;
    const LoginStyle m_style;
    Step m_step = Step::Idle;
    int m_attempt = 0; // counts every end of one
    bool m_failedQuietly = false;
    std::optional<login_form> m_form;
    HostRotation m_hosts;
    std::unique_ptr<CHostSearch> m_search;
    Dictionaries m_dictionaries = Dictionaries::Keep;
};

inline constexpr char kLoginCancelledText[] = "登录被取消!";
