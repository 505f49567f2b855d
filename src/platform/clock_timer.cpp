#include "platform/clock_timer.h"

#include "platform/clock.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

void ClockTimer::Start(std::chrono::milliseconds interval, std::function<void()> action)
{
    constexpr auto kResolution = 200ms;
    Stop();
    m_ticker = new QTimer(qApp);
    m_ticker->callOnTimeout([this, due = Clock::Ticks() + interval, action = std::move(action)] {
        if (Clock::Ticks() < due)
            return;
        const std::function<void()> run = action;
        Stop();
        run();
    });
    m_ticker->start(kResolution);
}
