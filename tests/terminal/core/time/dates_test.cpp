#include "terminal/core/time/dates.h"

#include "support/environment.h"

namespace {

TEST(Dates, StepsAndPeriodKeys)
{
    const std::tuple<int (*)(int), int, int> cases[] = {
        {PreviousDate, 20080301, 20080229},
        {PreviousDate, 20070301, 20070228},
        {PreviousDate, 20080101, 20071231},
        {PreviousDate, 20081300, 0},
        {PreviousDate, 20080100, 0},
        {PreviousDate, 20000301, 20000229},
        {PreviousDate, 19000301, 19000228},
        {PreviousDate, 20081231, 20081230},
        {PreviousDate, 20080501, 20080430},
        {PreviousDate, 20080231, 20080229},
        {PreviousDate, 20080230, 20080229},
        {PreviousDate, 20070229, 20070228},
        {PreviousDate, 20070231, 20070228},
        {PreviousDate, 20080431, 20080430},
        {PreviousDate, 19000101, 18991231},
        {WeekEndDate, 20071226, 20071228},
        {WeekEndDate, 20071229, 20071229},
        {WeekEndDate, 20071230, 20071230},
        {WeekEndDate, 20071231, 20080104},
        {WeekEndDate, -20071231, 0},
        {QuarterStartDate, 20070930, 20070701},
        {QuarterStartDate, 20071001, 20071001},
        {MonthStartDate, 20071231, 20071201},
        {YearStartDate, 20071231, 20070101},
        {YearStartDate, 18991231, 0},
        {GetWeekday, 19800101, 2},
        {GetPrevWeekday, 20071231, 20071228},
        {GetNextWeekday, 20071228, 20071231},
        {GetNextWeekday, 20071231, 20080101},
    };
    for (const auto& [function, date, expected] : cases)
        EXPECT_EQ(function(date), expected) << date;
    EXPECT_EQ(DaysBetween(20071231, 20080101), -1);
    EXPECT_EQ(DaysBetween(19910415, 19910413), 2) << "over a change to summer time";
    EXPECT_EQ(TimeToDate(DateToTime(0)), kTestDate);
}

TEST(Dates, Texts)
{
    EXPECT_EQ(FormatMinuteOfDay(1500), "01:00");
    EXPECT_EQ(FormatSecondsOfDay(34205), "09:30:05");
    EXPECT_EQ(FormatMonthDay(20240602), "06/02");
    EXPECT_EQ(FormatDateWithWeekday(20240602), "2024-06-02,日");
}

} // namespace
