// A one-shot timer for time-outs of seconds or more. It goes by Clock, so a test brings it about by Clock::Advance.
#pragma once

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

// It may be a member of a global object: it holds nothing of Qt's while it is stopped.
class ClockTimer {
public:
    ClockTimer() = default;
    ~ClockTimer() { Stop(); }
    Q_DISABLE_COPY_MOVE(ClockTimer)

    // Replaces what was started before. The action may restart or destroy the timer, and may open a dialog.
    void Start(std::chrono::milliseconds interval, std::function<void()> action);
    void Stop() { delete m_ticker; }
    bool IsActive() const { return m_ticker; }

private:
    QPointer<QTimer> m_ticker;
};
