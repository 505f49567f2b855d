#include "terminal/quote_units/intraday/time_axis.h"

#include "terminal/quote_units/intraday/day_series.h"

#include <algorithm>

TimeAxis::TimeAxis(int left, int right, const SessionTable& sessions, int days, std::optional<int> onlySession)
    : m_left(left), m_width(std::max(right - left, 1)), m_days(days),
      m_pointsPerDay(std::clamp(GetTradeMinutesPerDay(sessions), 1, kMaxMinutesPerDay)), m_total(m_pointsPerDay * days),
      m_sessions(sessions)
{
    for (int day = 0; day < days; ++day) {
        for (int number = 0, point = 0; number < CountTradeSessions(sessions); point += sessions[number++].Length())
            if (sessions[number].Length() > 0 && onlySession.value_or(number) == number)
                m_shown.push_back({day, number, point, sessions[number]});
    }
    if (onlySession && !m_shown.empty()) {
        m_firstPoint = std::max(m_shown.front().firstPoint, 0);
        m_total = m_shown.front().time.Length();
    }
}

int TimeAxis::EdgeX(ChartSpot spot) const
{
    return m_left + m_width * std::clamp(spot.day * m_pointsPerDay + spot.point - m_firstPoint, 0, m_total) / m_total;
}

ChartSpot TimeAxis::SpotAt(int x) const
{
    const int position = std::clamp(((x - m_left) * m_total + m_width - 1) / m_width, 1, m_total) - 1 + m_firstPoint;
    const int day = std::min(position / m_pointsPerDay, m_days - 1);
    return {day, position - day * m_pointsPerDay};
}

int TimeAxis::MinuteToX(int minute) const
{
    int elapsed = 0;
    for (const TradeSession& session : m_sessions)
        elapsed += std::max(std::min(minute - session.open, session.Length()), 0);
    return EdgeX({m_days - 1, std::max(elapsed, m_firstPoint + 1)});
}

int TimeAxis::XToMinute(int x) const
{
    int point = SpotAt(x).point;
    for (const TradeSession& session : m_sessions) {
        if (point < session.Length())
            return session.open + point;
        point -= session.Length();
    }
    return m_sessions.back().close;
}
