// The range of the date pickers on the query and fund pages.
#pragma once

#include "platform/clock.h"

#include <QDateEdit>

inline void SetWideDateRange(QDateEdit& picker)
{
    constexpr int kDaysEachWay = 10'000;
    const QDate today = Clock::Now().date();
    picker.setDateRange(today.addDays(-kDaysEachWay), today.addDays(kDaysEachWay));
}
