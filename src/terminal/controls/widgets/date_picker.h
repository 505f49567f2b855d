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

// The calendar takes each move of the arrow keys at once; Esc then puts back the date that it opened on. Needs the
// calendar popup.
void RestoreDateOnEscape(QDateEdit* picker);

inline QDateEdit* MakeDatePicker(const QString& name, int yyyymmdd)
{
    auto* picker = new QDateEdit(DateOf(yyyymmdd));
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    RestoreDateOnEscape(picker);
    picker->setDisplayFormat("yyyy-MM-dd");
    SetDatePickerRange(picker);
    return picker;
}
