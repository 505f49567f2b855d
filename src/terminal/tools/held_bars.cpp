#include "terminal/tools/held_bars.h"

int HeldBars::Load(const stock_code_record& record, const Request& request)
{
    m_bars.reset(); // so that the calculator loads into the bars that it has
    m_code = record.Code();
    m_market = record.market;
    m_period = request.period;
    const uintptr_t mode = request.trendRuns ? CALC_TREND_RUNS : 0;
    const int count =
        request.start.IsEmpty() && request.end.IsEmpty()
            ? m_calculator.InputDataInfo(m_code, m_market, m_period, request.count, request.adjust, mode)
            : m_calculator.InputDataInfo(m_code, m_market, m_period, request.start, request.end, request.adjust, mode);
    m_bars = m_calculator.KeepBars();
    m_loadCount = m_calculator.LoadCount();
    return count > 0 ? Count() : 0;
}

void HeldBars::Feed()
{
    if (m_calculator.LoadCount() == m_loadCount)
        return;
    m_calculator.InputData(m_code, m_market, m_period, m_bars);
    m_loadCount = m_calculator.LoadCount();
}
