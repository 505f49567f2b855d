#include "terminal/app/connection/periodic_request.h"

#include "terminal/quote_session/transport/session_state.h"

PeriodicRequest::PeriodicRequest(std::function<std::chrono::seconds()> interval, std::function<bool()> send)
    : m_interval(std::move(interval)), m_send(std::move(send))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(std::chrono::milliseconds(150));
    m_retry.callOnTimeout([this] { SendNow(); });
    Wait();
}

void PeriodicRequest::SendNow()
{
    const GatedRequests gated;
    m_send() ? m_retry.stop() : m_retry.start();
    Wait();
}

void PeriodicRequest::Wait()
{
    m_timer.Start(m_interval(), [this] { SendNow(); });
}
