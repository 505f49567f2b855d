// Trading sessions: whether a market is open, how much of its day has passed, and which bar a minute belongs to.
#pragma once

#include "terminal/core/securities/ds_markets.h"
#include "terminal/core/securities/records.h"

#include <array>

// Minutes of the day.
struct TradeSession {
    int16_t open;
    int16_t close;

    int Length() const { return close - open; }
    bool operator==(const TradeSession&) const = default;
};

// In time order, and laid out as on the wire. Unused sessions open and close at the last close.
using SessionTable = std::array<TradeSession, 4>;
static_assert(sizeof(SessionTable) == 16);

constexpr SessionTable kDefaultSessions{{{570, 690}, {780, 900}, {900, 900}, {900, 900}}};
// By MARKET_SZ and MARKET_SH. The settings and the login answer replace them.
inline std::array<SessionTable, 2> g_marketSessions{kDefaultSessions, kDefaultSessions};

const SessionTable& GetMarketSessions(int market);
SessionTable GetTradingSessions(const stock_code_record* record);
SessionTable ExpandSessionTimes(const ds_trading_times& times);

int CountTradeSessions(const SessionTable& sessions);
int GetTradeMinutesPerDay(const SessionTable& sessions);
// The trading minutes begun by that minute of the day: 1 up to the open, the whole day from the close.
int GetTradeMinuteIndex(int minute, const SessionTable& sessions);
// By the server's clock; the whole day when the data is not live.
int GetElapsedTradeMinutes(const SessionTable& sessions);
int GetCurrentSessionIndex(const SessionTable& sessions);

// `multiMinutes` is the length of a bar of KLINE_PERIOD::MultiMinute. The day-based periods count as 1.
int GetMinutesPerBar(KLINE_PERIOD period, int multiMinutes);
int GetTodayBarCount(KLINE_PERIOD period, const SessionTable& sessions, int multiMinutes);
int GetDayBarCount(KLINE_PERIOD period, const SessionTable& sessions, int multiMinutes);
// From 1.
int GetBarIndexAtMinute(int minute, KLINE_PERIOD period, const SessionTable& sessions, int multiMinutes);
// `bar` counts from 0. A bar that ends at a close is given the next open.
int GetBarEndMinute(int bar, int minutesPerBar, const SessionTable& sessions);

// With ten minutes to spare around the usual sessions.
bool IsTradingTime();
bool IsPreOpenTime();
bool IsNearTradingTime(int minutes);
// By the server's clock, once the home markets' last session of the day is over: today's bars are final.
bool IsPastTodaysClose();

// Today by the server's clock; yesterday while an additional market's session runs on past midnight.
int GetTradingDate(const ds_trading_times* times = nullptr);
// On the market's own clock; 1440 and more when its session has passed midnight.
int GetDsMinuteOfDay(const ds_trading_times& times);
int GetDsElapsedMinutes(const ds_trading_times* times, bool wholeDay = false);
