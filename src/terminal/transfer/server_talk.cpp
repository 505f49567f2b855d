#include "terminal/transfer/server_talk.h"

#include "platform/wait.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/quote_session/transport/quote_connection.h"
#include "terminal/quote_session/transport/session_state.h"

using namespace std::chrono_literals;

bool ServerTalk::Ask(int purpose, const std::function<bool()>& send, std::function<void()> read)
{
    constexpr auto kPatience = 30s;
    m_requests.Renew();
    m_requests.Stamp(purpose);
    if (m_stopped)
        return false;
    if (const BackgroundRequests background; !send())
        return false;
    m_read = std::move(read);
    m_damaged = false;
    WaitUntil([this] { return !m_read || m_stopped || !g_isRunning || !g_quoteConn->IsConnected(); }, kPatience);
    return !std::exchange(m_read, nullptr) && !m_stopped && !m_damaged;
}

MsgResult ServerTalk::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message != UM_HQ_ANSWER || !m_read || m_stopped)
        return 0;
    // An answer that failed on the way is not read: an empty part would end a transfer as if it were whole.
    m_damaged = IsAnswerDamaged(QuoteChannel(wParam));
    const std::function<void()> read = std::exchange(m_read, nullptr);
    if (!m_damaged)
        read();
    return 1;
}
