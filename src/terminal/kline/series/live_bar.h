// Keeps the newest bar of a series in step with the live quote, and appends the next one when it begins.
#pragma once

#include "terminal/core/securities/records.h"

#include <optional>
#include <vector>

// One for each fresh load: it remembers how much of today the bars already hold.
class LiveBar {
public:
    LiveBar() = default;
    // For bars that have just been loaded.
    LiveBar(const stock_code_record& record, KLINE_PERIOD period, const std::vector<kline_bar>& bars);

    // `bars` is not empty.
    void Update(const stock_code_record& record, const quote_snapshot& quote, std::vector<kline_bar>& bars);

private:
    struct Traded {
        uint32_t volume;
        float amount;
    };

    void UpdateMinuteBar(const stock_code_record& record, const quote_snapshot& quote, std::vector<kline_bar>& bars);
    void UpdateLongBar(const stock_code_record& record, const quote_snapshot& quote, kline_bar& bar);

    KLINE_PERIOD m_period = KLINE_PERIOD::Day;
    int m_todayBars = 0;             // minute periods
    std::optional<Traded> m_counted; // a week or longer: what the quote stood at when the bar last took from it
};

// The day that the security's quote belongs to; nothing when it is not the trading day's.
std::optional<int> LiveQuoteDate(const stock_code_record& record);
