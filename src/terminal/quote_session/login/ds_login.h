// The last part of a login: the additional-market server, with its markets and lists.
#pragma once

#include "terminal/quote_session/login/login_talk.h"

// Tries each of g_dsHosts once. No failure here spoils the quote login; g_dsOnline tells how it went.
class CDsLogin {
public:
    explicit CDsLogin(CLoginTalk& talk) : m_talk(talk) {}

    void Start(CLoginTalk::Continuation then);

private:
    void Connect();
    void TryNextHost(const QString& status);
    void LogIn();
    void OnLoginAnswer();
    void OnMarkets();
    void OnHeartbeat();
    void AskForCodes();
    void AskForTimes();
    template <typename Record>
    void TakeBatch(const std::optional<std::vector<Record>>& batch, std::vector<Record>& list, int count,
                   void (CDsLogin::*askAgain)(), void (CDsLogin::*next)());
    void OnCodesComplete();
    void SaveLists();
    void Succeed();

    CLoginTalk& m_talk;
    CLoginTalk::Continuation m_then;
    int m_attempts = 0;
    ds_list_header m_header{};
    DsListsToFetch m_fetch;
    std::vector<ds_code_record> m_codes;
    std::vector<ds_trading_times> m_times;
};
