#include "terminal/core/time/sessions.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/dates.h"
#include "terminal/core/time/server_clock.h"

#include <algorithm>

namespace {

constexpr int At(int hour, int minute)
{
    return hour * 60 + minute;
}

bool IsNowBetween(int after, int before)
{
    const int now = GetMinuteOfDay();
    return now > after && now < before;
}

// Otherwise the quotes are those of a finished day, whatever the clock says.
bool IsDataLive()
{
    return !g_offlineMode && !g_localDataStale;
}

int CountBars(int minutes, KLINE_PERIOD period, int multiMinutes)
{
    const int width = GetMinutesPerBar(period, multiMinutes);
    return minutes / width + (minutes % width > 0);
}

} // namespace

const SessionTable& GetMarketSessions(int market)
{
    return g_marketSessions[market == MARKET_SZ ? MARKET_SZ : MARKET_SH];
}

SessionTable GetTradingSessions(const stock_code_record* record)
{
    if (g_stockTable->IsDsRecord(record))
        if (const ds_trading_times* times = g_stockTable->GetDsMarketTimes(record->dsTimesIndex))
            return ExpandSessionTimes(*times);
    return GetMarketSessions(GetRecordMarket(record));
}

SessionTable ExpandSessionTimes(const ds_trading_times& times)
{
    const bool twoSessions = times.secondOpen != 0 && times.secondOpen != times.secondClose;
    const int16_t lastClose = twoSessions ? times.secondClose : times.firstClose;
    const TradeSession none{lastClose, lastClose};
    return {{{times.firstOpen, times.firstClose},
             twoSessions ? TradeSession{times.secondOpen, lastClose} : none,
             none,
             none}};
}

int CountTradeSessions(const SessionTable& sessions)
{
    return int(std::ranges::find(sessions, 0, &TradeSession::Length) - sessions.begin());
}

int GetTradeMinutesPerDay(const SessionTable& sessions)
{
    int minutes = 0;
    for (const TradeSession& session : sessions)
        minutes += session.Length();
    return minutes;
}

int GetTradeMinuteIndex(int minute, const SessionTable& sessions)
{
    if (minute <= sessions.front().open)
        return 1;
    int elapsed = 0;
    for (const TradeSession& session : sessions) {
        if (minute < session.open)
            break;
        if (minute < session.close)
            return elapsed + minute - session.open + 1;
        elapsed += session.Length();
    }
    return elapsed;
}

int GetElapsedTradeMinutes(const SessionTable& sessions)
{
    return IsDataLive() ? GetTradeMinuteIndex(GetMinuteOfDay(), sessions) : GetTradeMinutesPerDay(sessions);
}

int GetCurrentSessionIndex(const SessionTable& sessions)
{
    const int last = CountTradeSessions(sessions) - 1;
    int index = 0;
    for (int left = GetElapsedTradeMinutes(sessions); index < last && left > sessions[index].Length(); ++index)
        left -= sessions[index].Length();
    return index;
}

int GetMinutesPerBar(KLINE_PERIOD period, int multiMinutes)
{
    switch (period) {
    case KLINE_PERIOD::Min5: return 5;
    case KLINE_PERIOD::Min15: return 15;
    case KLINE_PERIOD::Min30: return 30;
    case KLINE_PERIOD::Min60: return 60;
    case KLINE_PERIOD::MultiMinute: return std::max(multiMinutes, 1);
    default: return 1;
    }
}

int GetTodayBarCount(KLINE_PERIOD period, const SessionTable& sessions, int multiMinutes)
{
    return CountBars(GetElapsedTradeMinutes(sessions), period, multiMinutes);
}

int GetDayBarCount(KLINE_PERIOD period, const SessionTable& sessions, int multiMinutes)
{
    return CountBars(GetTradeMinutesPerDay(sessions), period, multiMinutes);
}

int GetBarIndexAtMinute(int minute, KLINE_PERIOD period, const SessionTable& sessions, int multiMinutes)
{
    return CountBars(GetTradeMinuteIndex(minute, sessions), period, multiMinutes);
}

int GetBarEndMinute(int bar, int minutesPerBar, const SessionTable& sessions)
{
    int minute = sessions.front().open + minutesPerBar * (bar + 1);
    for (size_t next = 1; next < sessions.size(); ++next)
        if (minute >= sessions[next - 1].close)
            minute += sessions[next].open - sessions[next - 1].close;
    return std::min<int>(minute, sessions.back().close);
}

bool IsTradingTime()
{
    return IsDataLive() && (IsNowBetween(At(9, 20), At(11, 40)) || IsNowBetween(At(12, 50), At(15, 10)));
}

bool IsPreOpenTime()
{
    return IsNowBetween(At(8, 50), At(9, 20));
}

bool IsPastTodaysClose()
{
    return GetMinuteOfDay() > GetMarketSessions(MARKET_SH).back().close;
}

bool IsNearTradingTime(int minutes)
{
    const int now = GetMinuteOfDay();
    for (size_t i = 0; i < kDefaultSessions.size() && IsDataLive(); ++i) {
        const TradeSession sz = g_marketSessions[MARKET_SZ][i];
        const TradeSession sh = g_marketSessions[MARKET_SH][i];
        if (now >= std::min(sz.open, sh.open) - minutes && now <= std::max(sz.close, sh.close) + minutes)
            return true;
    }
    return false;
}

int GetTradingDate(const ds_trading_times* times)
{
    const int today = TimeToDate(GetServerLocalTime());
    return times && GetDsMinuteOfDay(*times) >= kMinutesPerDay ? PreviousDate(today) : today;
}

int GetDsMinuteOfDay(const ds_trading_times& times)
{
    const int entry = FindDsMarketIndex(times.market);
    const int shift = entry < 0 ? 0 : std::max<int>(g_dsMarkets[entry].timeShift, 0);
    const int minute = GetMinuteOfDay(ServerClock::Ds) - shift;
    return times.dayChange >= minute + kMinutesPerDay ? minute + kMinutesPerDay : minute;
}

int GetDsElapsedMinutes(const ds_trading_times* times, bool wholeDay)
{
    if (!times)
        return 0;
    const SessionTable sessions = ExpandSessionTimes(*times);
    return wholeDay ? GetTradeMinutesPerDay(sessions) : GetTradeMinuteIndex(GetDsMinuteOfDay(*times), sessions);
}
