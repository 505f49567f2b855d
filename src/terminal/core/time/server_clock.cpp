#include "terminal/core/time/server_clock.h"

#include "platform/clock.h"
#include "terminal/core/common/market_state.h"

namespace {

QDateTime CorrectedTime(int offsetSeconds)
{
    QDateTime now = Clock::Now();
    if (g_isOnline)
        now.setTime(now.time().addSecs(offsetSeconds));
    return now;
}

} // namespace

QDateTime GetServerLocalTime()
{
    return CorrectedTime(g_serverClockOffset);
}

QDateTime GetDsLocalTime()
{
    return CorrectedTime(g_dsClockOffset);
}

int GetMinuteOfDay(ServerClock clock)
{
    const QTime time = (clock == ServerClock::Ds ? GetDsLocalTime() : GetServerLocalTime()).time();
    return time.hour() * 60 + time.minute();
}

int GetTodayDate()
{
    return Clock::Today();
}

int GetSecondsOfDay()
{
    return Clock::SecondOfDay();
}
