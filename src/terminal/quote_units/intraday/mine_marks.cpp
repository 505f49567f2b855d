#include "terminal/quote_units/intraday/mine_marks.h"

#include "platform/files.h"
#include "terminal/core/caches/mine_titles.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/server_clock.h"

namespace {

constexpr int kCacheSeconds = 45;
constexpr size_t kTitlesInTip = 8;

int MinuteInSession(int minute, const SessionTable& sessions)
{
    for (const TradeSession& session : sessions)
        if (minute <= session.close)
            return std::max<int>(minute, session.open);
    return sessions.back().close;
}

} // namespace

bool MineMarks::AskMineTitles(const stock_code_record& stock, int date)
{
    if (!INFO_IsConnect())
        return false;
    if (const auto cached = g_intradayMineCache.find(g_stockTable->GetIndex(&stock));
        cached != g_intradayMineCache.end()) {
        const int age = GetSecondsOfDay() - cached->second.storedAt;
        auto titles = ParseRecords<ext_info_title>(cached->second.titles);
        if (age >= 0 && age < kCacheSeconds && !titles.empty() && titles.front().date == date) {
            BuildMineMarks(std::move(titles), GetTradingSessions(&stock));
            return true;
        }
    }
    INFO_AskMineTitle(stock.market, stock.Code(), MINE_INTRADAY, date, date);
    return false;
}

bool MineMarks::OnMineTitles(const stock_code_record& stock, int date, int codeNumber)
{
    if (!INFO_IsConnect() || (codeNumber != 0 && codeNumber != MineCodeNumber(stock.Code())))
        return false;
    std::vector<ext_info_title> titles = INFO_GetMineTitle();
    if (!titles.empty() && (titles.front().kind != MINE_INTRADAY || titles.front().date != date))
        return false;
    g_intradayMineCache[g_stockTable->GetIndex(&stock)] = {GetSecondsOfDay(), BytesOfRecords(titles).toByteArray()};
    BuildMineMarks(std::move(titles), GetTradingSessions(&stock));
    return true;
}

void MineMarks::BuildMineMarks(std::vector<ext_info_title> titles, const SessionTable& sessions)
{
    *this = {};
    m_titles = std::move(titles);
    for (int i = 0; const ext_info_title& title : m_titles) {
        const int minute = MinuteInSession(title.time / 10000 * 60 + title.time / 100 % 100, sessions);
        auto mark = std::ranges::find(m_marks, minute, &zst_mine_mark::minute);
        if (mark == m_marks.end())
            mark = m_marks.insert(mark, {minute, {}});
        mark->titles.push_back(i++);
    }
}

QString MineMarks::TipText(const zst_mine_mark& mark) const
{
    QStringList lines;
    for (const int title : std::span(mark.titles).first(std::min(mark.titles.size(), kTitlesInTip)))
        lines << m_titles[title].title.Text();
    if (mark.titles.size() > kTitlesInTip)
        lines << "........";
    return "实时信息地雷(双击标记或按16进入查看)\n" + lines.join('\n');
}

const zst_mine_mark* MineMarks::SelectMineMark(int step)
{
    const int count = int(m_marks.size());
    if (count == 0)
        return nullptr;
    m_selected = m_selected < 0 && step < 0 ? count - 1 : (m_selected + step + count) % count;
    return &m_marks[m_selected];
}
