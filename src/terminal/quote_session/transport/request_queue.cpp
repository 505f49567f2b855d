#include "terminal/quote_session/transport/request_queue.h"

#include "terminal/core/common/request_serial.h"

#include <algorithm>

namespace {

constexpr int kQueuedClass = 0;
constexpr int kGridClass = 1;

} // namespace

bool CRequestQueue::Submit(const RequestStamp& stamp, const QByteArray& packet)
{
    const int requestClass = GetRequestClass(stamp.purpose);
    if (requestClass == kQueuedClass)
        return Enqueue(packet);

    const bool gated = stamp.mode == RequestMode::Gated;
    const bool limited = !gated || requestClass != kGridClass;
    if ((gated && !m_gateOpen) || (limited && m_outstanding >= kMaxOutstanding))
        return false;

    if (stamp.background)
        m_backgroundSerials.push_back(stamp.serial);
    else
        m_gateOpen = false;
    if (requestClass == kGridClass && !gated && std::exchange(m_gridRequestOut, true)) {
        // The request that this one replaces will never be answered, so the two count as one.
        if (std::exchange(m_parkedGridRequest, packet).isEmpty())
            ++m_outstanding;
        return true;
    }
    ++m_outstanding;
    m_write(packet);
    return true;
}

bool CRequestQueue::Enqueue(const QByteArray& packet)
{
    const bool hasRoom = m_waiting.size() < kMaxWaiting;
    if (hasRoom)
        m_waiting.push_back(packet);
    SendNextQueued();
    return hasRoom;
}

void CRequestQueue::SendNextQueued()
{
    if (!m_maySend || m_waiting.empty())
        return;
    m_maySend = false;
    m_write(m_waiting.front());
    m_waiting.pop_front();
}

void CRequestQueue::OnAnswer(const answer_header& header)
{
    const int requestClass = GetRequestClass(header.purpose);
    if (requestClass == kQueuedClass) {
        m_maySend = true;
        return SendNextQueued();
    }
    // The answer to a background request says nothing of what the gate waits for.
    if (const auto background = std::ranges::find(m_backgroundSerials, header.serial);
        background != m_backgroundSerials.end())
        m_backgroundSerials.erase(background);
    else
        m_gateOpen = true;
    m_outstanding = std::max(0, m_outstanding - 1);
    if (requestClass == kGridClass && header.mode != RequestMode::Gated)
        CompleteGridRequest();
}

void CRequestQueue::CompleteGridRequest()
{
    m_gridRequestOut = !m_parkedGridRequest.isEmpty();
    if (m_gridRequestOut)
        m_write(std::exchange(m_parkedGridRequest, {}));
}

void CRequestQueue::ForgetGridRequests()
{
    if (!std::exchange(m_parkedGridRequest, {}).isEmpty())
        m_outstanding = std::max(0, m_outstanding - 1);
    m_gridRequestOut = false;
}

void CRequestQueue::ForgetUnanswered()
{
    ForgetGridRequests();
    m_backgroundSerials.clear();
    m_maySend = m_gateOpen = true;
    m_outstanding = 0;
}
