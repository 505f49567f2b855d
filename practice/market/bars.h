// A security's bars of any period, cut from its trading days.
#pragma once

#include "practice/market/market.h"

#include <vector>

namespace practice {

// As numbered on the wire.
enum class Period {
    Minutes5,
    Minutes15,
    Minutes30,
    Minutes60,
    Day,
    Week,
    Month,
    Minute,
    ManyMinutes,
    ManyDays,
    Quarter,
    Year
};

struct DatedBar {
    int date = 0;   // of its last day
    int minute = 0; // at its end; 0 for a day and longer
    double previousClose = 0;
    Bar bar;
};

// Up to `count` bars before the newest `skip`, oldest first. Only ManyMinutes and ManyDays heed the multiple.
std::vector<DatedBar> BarsOf(const Market& market, const Security& security, Period period, int multiple, int skip,
                             int count);
// The Day or Minutes5 bars from one date to another, oldest first; the newest `most` when there are more.
std::vector<DatedBar> BarsBetween(const Market& market, const Security& security, Period period, int fromDate,
                                  int toDate, int most);

} // namespace practice
