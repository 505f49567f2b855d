// Day files for the whole-market benchmarks: a random walk of prices over the same weekdays for every security, moves
// of up to 2% either way from a price above 1 yuan, written where the terminal looks for them (under g_dataDir).
#pragma once

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "terminal/core/bars/bar_files.h"

#include <QFile>

#include <optional>

#include <vector>

class WalkDayFiles {
public:
    // `count` weekdays from `first`, a weekday.
    WalkDayFiles(QDate first, int count) : m_days(size_t(count))
    {
        for (day_file_record& day : m_days) {
            day = {DateNumber(first), 0, 0, 0, 0, 1e7F, 100000};
            first = first.addDays(first.dayOfWeek() == Qt::Friday ? 3 : 1);
        }
    }

    // The `count` weekdays that end on the last one up to `last`.
    static WalkDayFiles Until(QDate last, int count)
    {
        constexpr int kWeekdays = 5;
        while (last.dayOfWeek() > Qt::Friday)
            last = last.addDays(-1);
        const int weeks = (count - 1) / kWeekdays, more = (count - 1) % kWeekdays;
        QDate first = last.addDays(-7 * weeks);
        for (int i = 0; i < more; ++i)
            first = first.addDays(first.dayOfWeek() == Qt::Monday ? -3 : -1);
        return WalkDayFiles(first, count);
    }

    int LastDate() const { return m_days.back().date; }

    // The next security's walk, into its day file. The file's encoded path, or nothing when it cannot be written.
    std::optional<QByteArray> Write(const SecurityId& security)
    {
        uint32_t close = 1000 + Roll(4000);
        for (day_file_record& day : m_days) {
            close = std::max<uint32_t>(close + close * Roll(401) / 10000 - close / 50, 100);
            day.open = day.close = close;
            day.high = close + close / 100;
            day.low = close - close / 100;
        }
        const QString path = BarFilePath(security, BarFile::Day);
        QFile file(path);
        const QByteArrayView bytes = BytesOfRecords(m_days);
        if (!EnsureDirectory(path.section('/', 0, -2)) || !file.open(QIODevice::WriteOnly) ||
            file.write(bytes.data(), bytes.size()) != bytes.size())
            return std::nullopt;
        return QFile::encodeName(path);
    }

private:
    uint32_t Roll(uint32_t sides) { return ((m_dice = m_dice * 1664525 + 1013904223) >> 8) % sides; }

    std::vector<day_file_record> m_days;
    uint32_t m_dice = 1;
};
