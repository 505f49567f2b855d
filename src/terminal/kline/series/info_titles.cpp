#include "terminal/kline/series/info_titles.h"

#include "platform/files.h"
#include "terminal/core/caches/mine_titles.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/time/server_clock.h"

namespace {

std::vector<DatedText> TextsOf(const auto& titles)
{
    std::vector<DatedText> texts;
    texts.reserve(std::size(titles));
    for (const auto& title : titles)
        texts.push_back({title.date, title.title.Text()});
    return texts;
}

} // namespace

bool InfoTitles::AskMineTitles(const stock_code_record& record)
{
    *this = {};
    if (!INFO_IsConnect())
        return false;
    m_ggbwTitles = INFO_GetGGBWTitle(record.market, record.Code());
    if (const auto cached = g_klineMineCache.find(g_stockTable->GetIndex(&record)); cached != g_klineMineCache.end()) {
        m_mineTitles = ParseRecords<ext_info_title>(cached->second.titles);
        return true;
    }
    INFO_AskMineTitle(record.market, record.Code(), MINE_KLINE);
    return false;
}

InfoTitles::Answer InfoTitles::OnMineTitles(const stock_code_record& record, int codeNumber)
{
    if (!INFO_IsConnect() || (codeNumber != 0 && codeNumber != MineCodeNumber(record.Code())))
        return Answer::Ignored;
    std::vector<ext_info_title> titles = INFO_GetMineTitle();
    if (!titles.empty() && titles.front().kind != MINE_KLINE) {
        m_mineTitles.clear();
        return Answer::Dropped;
    }
    if (!titles.empty())
        m_mineTitles = std::move(titles);
    if (IsMainMarket(record.market) && !m_mineTitles.empty())
        g_klineMineCache[g_stockTable->GetIndex(&record)] = {GetSecondsOfDay(),
                                                             BytesOfRecords(m_mineTitles).toByteArray()};
    return Answer::Taken;
}

void InfoTitles::CopyTo(ChartEvents& events) const
{
    events.SetTitles(TextsOf(m_mineTitles), TextsOf(m_ggbwTitles));
}
