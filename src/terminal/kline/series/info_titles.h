// The news titles and diary entries of the security that a K-line chart shows, from the information client.
#pragma once

#include "libs/info_client/info_client.h"
#include "terminal/kline/series/chart_events.h"

class InfoTitles {
public:
    // Reads the diary, and takes the news from the cache or asks for it. True when the news is at hand.
    bool AskMineTitles(const stock_code_record& record);
    enum class Answer { Ignored, Dropped, Taken };
    // On the client's notice. Ignored when the answer was for another security; an answer without titles keeps those
    // held, as it may have been meant for another chart of the security. Titles of another kind than the K-line's
    // drop those held, and go no further.
    Answer OnMineTitles(const stock_code_record& record, int codeNumber);

    // Both newest first.
    const std::vector<ext_info_title>& Mines() const { return m_mineTitles; }
    const std::vector<ext_ggbw_title>& Diary() const { return m_ggbwTitles; }
    void CopyTo(ChartEvents& events) const;

private:
    std::vector<ext_info_title> m_mineTitles;
    std::vector<ext_ggbw_title> m_ggbwTitles;
};
