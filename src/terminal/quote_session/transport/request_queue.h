// The flow control of one channel: which requests go out at once, which wait, and which are refused.
//
//   class 0     waits in the queue; one is unanswered at a time
//   class 1     the grids' pages: one is unanswered, and only the newest of those that follow is kept
//   class 2, 3  go out at once
//
// An immediate request closes the gate to the refreshes until an answer comes; a background one leaves it as it is.
#pragma once

#include "terminal/quote_session/transport/packets.h"

#include <deque>
#include <functional>
#include <vector>

class CRequestQueue {
public:
    static constexpr size_t kMaxWaiting = 128;
    static constexpr int kMaxOutstanding = 8; // of the classes 1 to 3

    explicit CRequestQueue(std::function<void(const QByteArray&)> write) : m_write(std::move(write)) {}

    // True when the packet was sent or will be.
    bool Submit(const RequestStamp& stamp, const QByteArray& packet);
    void OnAnswer(const answer_header& header);

    int Length() const { return int(m_waiting.size()); }
    void DropWaiting() { m_waiting.clear(); }
    // The next grid request goes out whether or not the last was answered.
    void ForgetGridRequests();
    // For a new line, on which no answer is due. The waiting requests stay.
    void ForgetUnanswered();

private:
    bool Enqueue(const QByteArray& packet);
    void SendNextQueued();
    void CompleteGridRequest();

    std::function<void(const QByteArray&)> m_write;
    std::deque<QByteArray> m_waiting;
    bool m_maySend = true;
    bool m_gateOpen = true;
    int m_outstanding = 0; // sent or parked
    bool m_gridRequestOut = false;
    QByteArray m_parkedGridRequest;
    std::vector<uint16_t> m_backgroundSerials; // unanswered; at most kMaxOutstanding
};
