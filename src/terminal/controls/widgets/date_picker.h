// The dates that the terminal's date pickers offer.
#pragma once

#include "platform/clock.h"

#include <QDateEdit>

inline void SetDatePickerRange(QDateEdit* picker)
{
    constexpr int kDaysEitherWay = 10000;
    const QDate today = Clock::Now().date();
    picker->setDateRange(today.addDays(-kDaysEitherWay), today.addDays(kDaysEitherWay));
}
