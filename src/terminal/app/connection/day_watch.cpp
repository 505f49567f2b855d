#include "terminal/app/connection/day_watch.h"

#include "platform/clock.h"
#include "terminal/core/caches/mine_titles.h"
#include "terminal/core/common/market_state.h"

CDayWatch::CDayWatch(QObject* parent) : QObject(parent)
{
    Check();
}

void CDayWatch::Check()
{
    m_timer.Start(std::chrono::minutes(1), [this] { Check(); });
    if (const int today = Clock::Today(); std::exchange(g_today, today) != today) {
        g_todayDayDataComplete = false;
        ClearQuoteCaches();
        emit DayChanged();
    }
}
