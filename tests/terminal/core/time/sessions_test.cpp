#include "terminal/core/time/sessions.h"

#include "platform/clock.h"
#include "support/terminal/securities.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/time/server_clock.h"

#include <QScopedValueRollback>

namespace {

using Sessions = SecuritiesTest;

void SetTime(int hour, int minute)
{
    Clock::Set(kTestDate, QTime(hour, minute));
}

TEST_F(Sessions, MinutesAndBarsSkipTheBreaks)
{
    for (const auto& [minute, index] :
         {std::pair{0, 1}, {570, 1}, {571, 2}, {689, 120}, {779, 120}, {780, 121}, {900, 240}})
        EXPECT_EQ(GetTradeMinuteIndex(minute, kDefaultSessions), index) << minute;
    for (const auto& [bar, end] : {std::pair{0, 600}, {3, 780}, {4, 810}, {7, 900}, {9, 900}})
        EXPECT_EQ(GetBarEndMinute(bar, 30, kDefaultSessions), end) << bar;

    const SessionTable four{{{540, 615}, {630, 690}, {810, 850}, {860, 900}}};
    EXPECT_EQ(CountTradeSessions(four), 4);
    EXPECT_EQ(GetTradeMinuteIndex(861, four), 177);
    EXPECT_EQ(GetBarEndMinute(2, 60, four), 865);
    EXPECT_EQ(GetDayBarCount(KLINE_PERIOD::MultiMinute, four, 7), 31);
    EXPECT_EQ(GetBarIndexAtMinute(780, KLINE_PERIOD::Min15, kDefaultSessions, 0), 9);
}

TEST_F(Sessions, ElapsedTimeFollowsTheServerUnlessTheDayIsOver)
{
    g_serverClockOffset = 60;
    EXPECT_EQ(GetElapsedTradeMinutes(kDefaultSessions), 61);
    g_isOnline = true;
    EXPECT_EQ(GetElapsedTradeMinutes(kDefaultSessions), 62);
    EXPECT_EQ(GetTodayBarCount(KLINE_PERIOD::Min60, kDefaultSessions, 0), 2);
    SetTime(12, 0);
    EXPECT_EQ(GetCurrentSessionIndex(kDefaultSessions), 0);

    SetTime(10, 0);
    for (bool* finished : {&g_offlineMode, &g_localDataStale}) {
        const QScopedValueRollback flag(*finished, true);
        EXPECT_EQ(GetElapsedTradeMinutes(kDefaultSessions), 240);
        EXPECT_EQ(GetCurrentSessionIndex(kDefaultSessions), 1);
        EXPECT_FALSE(IsTradingTime() || IsNearTradingTime(5));
    }
}

TEST_F(Sessions, ACorrectedClockWrapsAtMidnight)
{
    g_isOnline = true;
    g_serverClockOffset = 14 * 3600;
    g_dsClockOffset = -11 * 3600;
    EXPECT_EQ(GetMinuteOfDay(), 30);
    EXPECT_EQ(GetMinuteOfDay(ServerClock::Ds), 23 * 60 + 30);
    EXPECT_EQ(GetTradingDate(), kTestDate);
}

TEST_F(Sessions, OpeningHours)
{
    g_marketSessions[MARKET_SZ][0].open = 565;
    const struct {
        int hour, minute;
        bool preOpen, trading, near;
    } cases[] = {
        {8, 50, false, false, false}, {9, 19, true, false, false},   {9, 20, false, false, true},
        {9, 21, false, true, true},   {11, 36, false, true, false},  {11, 40, false, false, false},
        {15, 5, false, true, true},   {15, 10, false, false, false},
    };
    for (const auto& each : cases) {
        SetTime(each.hour, each.minute);
        EXPECT_EQ(std::tuple(IsPreOpenTime(), IsTradingTime(), IsNearTradingTime(5)),
                  std::tuple(each.preOpen, each.trading, each.near))
            << each.hour << ":" << each.minute;
    }
}

TEST_F(Sessions, AnAdditionalMarketHasItsOwnHoursAndMayRunPastMidnight)
{
    FillDsMarkets();
    EXPECT_EQ(GetTradingSessions(RecordOf(kDsTencent)),
              (SessionTable{{{600, 750}, {870, 960}, {960, 960}, {960, 960}}}));
    EXPECT_EQ(CountTradeSessions(GetTradingSessions(RecordOf(kDsCrude))), 1);

    const ds_trading_times* crude = g_stockTable->GetDsMarketTimes(RecordOf(kDsCrude)->dsTimesIndex);
    SetTime(22, 0);
    EXPECT_EQ(GetDsElapsedMinutes(crude), 61);
    EXPECT_EQ(GetTradingDate(crude), kTestDate);
    SetTime(1, 0);
    EXPECT_EQ(GetDsElapsedMinutes(crude), 241);
    EXPECT_EQ(GetTradingDate(crude), kTestDate - 1);
    g_dsMarkets.back().timeShift = 30;
    EXPECT_EQ(GetDsMinuteOfDay(*crude), 1470);
    EXPECT_EQ(GetDsElapsedMinutes(crude, true), 330);
}

} // namespace
