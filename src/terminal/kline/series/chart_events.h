// What happened to a security on its bars: capital changes, renamings, diary entries and news ("information mines").
#pragma once

#include "terminal/core/capital/stock_info.h"
#include "terminal/kline/series/bar_series.h"

#include <map>
#include <set>

enum class EventKind { CapitalChange, Diary, FormerName, Mine };
constexpr EventKind kEventKinds[] = {EventKind::CapitalChange, EventKind::Diary, EventKind::FormerName,
                                     EventKind::Mine};

struct DatedText {
    int date;
    QString text;
};

// The records of one kind that fall on a bar.
struct EventMark {
    int first; // a position in that kind's list
    int count;
};

class ChartEvents {
public:
    // Both newest first.
    void SetTitles(std::vector<DatedText> mines, std::vector<DatedText> diary);
    // Marks of that kind are shown no more.
    void Hide(EventKind kind);
    // After the bars or the titles have changed.
    void MarkBars(const BarSeries& series);

    // By bar.
    const std::map<int, EventMark>& Marks(EventKind kind) const { return m_marks[int(kind)]; }
    // For the tool tip of a marked bar.
    QString Describe(EventKind kind, const EventMark& mark, const stock_code_record& record) const;

private:
    QString DescribeMines(const EventMark& mark) const;
    QString DescribeRenaming(int position, const stock_code_record& record) const;

    std::vector<capital_change_record> m_capitalChanges;
    std::vector<former_name_record> m_formerNames;
    std::vector<DatedText> m_mines;
    std::vector<DatedText> m_diary;
    std::set<EventKind> m_hidden;
    std::array<std::map<int, EventMark>, std::size(kEventKinds)> m_marks;
};

// Empty for a type that has no text.
QString DescribeCapitalChange(const capital_change_record& change, const stock_code_record& record);
