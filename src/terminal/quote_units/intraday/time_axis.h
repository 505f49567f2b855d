// The time axis of an intraday chart: the trading minutes of one or more days side by side, without their breaks.
#pragma once

#include "terminal/core/time/sessions.h"

#include <optional>
#include <vector>

// A minute of a chart. Days count from the oldest shown, points from the day's open.
struct ChartSpot {
    int day = 0;
    int point = 0;

    auto operator<=>(const ChartSpot&) const = default;
};

// A minute covers the pixels up to its X, where its price is drawn.
class TimeAxis {
public:
    struct Session {
        int day;
        int number; // within its day
        int firstPoint;
        TradeSession time;
    };

    TimeAxis() : TimeAxis(0, 1, kDefaultSessions, 1) {}
    // With `onlySession` it shows that part of a single day.
    TimeAxis(int left, int right, const SessionTable& sessions, int days, std::optional<int> onlySession = {});

    int Days() const { return m_days; }
    int PointsPerDay() const { return m_pointsPerDay; }
    int TotalMinutes() const { return m_total; }
    const std::vector<Session>& Sessions() const { return m_shown; }
    // Of a day, those that are on the axis: from the first up to, and without, the end.
    int FirstPoint() const { return m_firstPoint; }
    int EndPoint() const { return m_firstPoint + m_total / m_days; }

    int X(ChartSpot spot) const { return EdgeX({spot.day, spot.point + 1}); }
    // Where the minute begins.
    int EdgeX(ChartSpot spot) const;
    ChartSpot SpotAt(int x) const;
    // A minute of the day, on the last day.
    int MinuteToX(int minute) const;
    // The minute of the day at which the minute under x begins.
    int XToMinute(int x) const;

private:
    int m_left;
    int m_width;
    int m_days;
    int m_pointsPerDay;
    int m_firstPoint = 0;
    int m_total;
    SessionTable m_sessions;
    std::vector<Session> m_shown;
};
