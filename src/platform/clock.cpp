#include "platform/clock.h"

#include <optional>

using namespace std::chrono;

namespace {

constexpr int kExchangeOffsetSeconds = 8 * 3600;

struct StoppedClock {
    QDateTime now;
    milliseconds ticks;
};
std::optional<StoppedClock> stopped;

} // namespace

QDateTime Clock::Now()
{
    return stopped ? stopped->now : QDateTime::currentDateTimeUtc().toOffsetFromUtc(kExchangeOffsetSeconds);
}

milliseconds Clock::Ticks()
{
    return stopped ? stopped->ticks : duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
}

QDateTime Clock::ExchangeTime(QDate date, QTime time)
{
    return {date, time, Qt::OffsetFromUTC, kExchangeOffsetSeconds};
}

void Clock::Set(int yyyymmdd, QTime time)
{
    // A fixed first reading, so that no test depends on how long the machine has been up.
    stopped = {ExchangeTime(DateOf(yyyymmdd), time), stopped ? stopped->ticks : hours(24)};
}

void Clock::Advance(milliseconds interval)
{
    stopped = {Now().addMSecs(interval.count()), Ticks() + interval};
}

void Clock::Release()
{
    stopped.reset();
}
