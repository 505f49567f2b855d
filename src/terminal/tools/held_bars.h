// The bars that a long run hands to the calculator, kept by the run. While the run lets events through, a chart may
// load the one calculator with other bars; the run then hands its own back before it calculates again.
#pragma once

#include "libs/formula/calc_interface.h"
#include "terminal/core/securities/records.h"

#include <vector>

class HeldBars {
public:
    explicit HeldBars(CalcInterface& calculator) : m_calculator(calculator) {}

    struct Request {
        int period = int(KLINE_PERIOD::Day);
        bool adjust = false;
        bool trendRuns = false;
        int count = -1;       // the newest; -1 for all
        tag_NTime start, end; // when either is set, the bars between the two dates in place of `count`
    };
    // Loads the security's local bars and keeps them, which costs no copy. The number of bars; 0 for none.
    int Load(const stock_code_record& record, const Request& request);
    // Makes sure that the calculator holds the kept bars.
    void Feed();

    std::span<const calc_bar> Bars() const { return m_bars ? std::span(*m_bars) : std::span<const calc_bar>(); }
    int Count() const { return int(Bars().size()); }

private:
    CalcInterface& m_calculator;
    QString m_code;
    int m_market = 0;
    int m_period = int(KLINE_PERIOD::Day);
    CalcInterface::KeptBars m_bars;
    uint64_t m_loadCount = 0;
};
