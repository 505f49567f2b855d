#include "trading/session/line_keeper.h"

#include "trading/session/answer_dispatch.h"
#include "trading/session/login/login_requests.h"
#include "trading/session/reconnection.h"

namespace {

class CLineKeeper final : public SessionWatcher {
public:
    void OnPacket(CTradeSession& session, const answer_packet& packet) override { HandleAnswer(session, packet); }
    void OnLineFault(CTradeSession& session, LineFault fault, const QString& text) override
    {
        HandleLineFault(session, fault, text);
    }
    void OnReconnectDue(CTradeSession& session) override { ReconnectAccount(session.Index(), OnFailure::KeepQuiet); }
    void OnKeepAliveDue(CTradeSession& session) override { SendKeepAlive(session); }
};

CLineKeeper lineKeeper;

} // namespace

void KeepSessionLines()
{
    CTradeSession::SetWatcher(&lineKeeper);
}
