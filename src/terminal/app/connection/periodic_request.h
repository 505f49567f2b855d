// A request that the frame repeats for as long as it lives.
#pragma once

#include "platform/clock_timer.h"

// It is gated, so it never piles up on a slow line. When the gate is shut, it tries again shortly.
class PeriodicRequest {
public:
    // `send` gives false when the connection refused the request.
    PeriodicRequest(std::function<std::chrono::seconds()> interval, std::function<bool()> send);

    // Also starts the interval anew.
    void SendNow();

private:
    void Wait();

    std::function<std::chrono::seconds()> m_interval;
    std::function<bool()> m_send;
    ClockTimer m_timer;
    QTimer m_retry;
};
