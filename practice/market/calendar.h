// Trading days and trading hours of the simulated exchanges.
#pragma once

namespace practice {

// Trading days are numbered one after another, from 1990 to 2099. A closed day has the number of the next open one.
int DayNumber(int yyyymmdd);
int DateOfDay(int day);

// A moment on the market's clock. The current date always trades, be it a Sunday.
struct Moment {
    int date = 0;
    int day = 0;
    int second = 0; // since midnight

    int DateOf(int otherDay) const { return otherDay == day ? date : DateOfDay(otherDay); }
};

// Every security trades once in each step of its hours.
constexpr int kSecondsPerStep = 5;
constexpr int kStepsPerMinute = 60 / kSecondsPerStep;

// Two sessions, in minutes since midnight.
struct Hours {
    int open = 570;
    int pause = 690;
    int resume = 780;
    int close = 900;

    int Minutes() const { return pause - open + close - resume; }
    int Steps() const { return Minutes() * kStepsPerMinute; }
    bool IsOpenAt(int second) const;
    // How many steps have begun by that second.
    int StepsAt(int second) const;
    int SecondOf(int step) const;
    int MinuteOf(int step) const { return SecondOf(step) / 60; }
};

} // namespace practice
