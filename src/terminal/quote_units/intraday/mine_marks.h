// The news titles ("信息地雷") of an intraday chart's day, gathered into one mark for each minute.
#pragma once

#include "libs/info_client/info_client.h"
#include "terminal/core/securities/records.h"
#include "terminal/core/time/sessions.h"

struct zst_mine_mark {
    int minute; // of the day, within a session
    std::vector<int> titles;
};

class MineMarks {
public:
    // Takes titles that were fetched moments ago, or else asks the information client. True when they are at hand.
    bool AskMineTitles(const stock_code_record& stock, int date);
    // False for an answer about another security, day or chart.
    bool OnMineTitles(const stock_code_record& stock, int date, int codeNumber);
    void BuildMineMarks(std::vector<ext_info_title> titles, const SessionTable& sessions);

    const std::vector<ext_info_title>& Titles() const { return m_titles; }
    const std::vector<zst_mine_mark>& Marks() const { return m_marks; }
    QString TipText(const zst_mine_mark& mark) const;
    // The next or the previous mark in the list, wrapping around. Null without marks.
    const zst_mine_mark* SelectMineMark(int step);

private:
    std::vector<ext_info_title> m_titles;
    std::vector<zst_mine_mark> m_marks;
    int m_selected = -1;
};
