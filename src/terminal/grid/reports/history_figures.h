// Every stock's bar of one past trading day, with the values of up to four indicators on that day.
// Plain figures over day bars, so that they can be checked without a window.
#pragma once

#include "terminal/core/securities/records.h"

#include <array>
#include <span>

// One indicator of the report: its number among the calculator's indicators and the parameters to compute with.
struct history_indicator_slot {
    static constexpr int kParamCount = 6;

    int number = -1;
    int period = 4; // the day period's code
    std::array<int, kParamCount> params{};
};

constexpr int kMaxHistoryIndicators = 4;
inline std::array<history_indicator_slot, kMaxHistoryIndicators> g_historyIndicators;
inline int g_historyIndicatorCount = 1;
// The slot that the indicator picker fills next.
inline int g_historyIndicatorSlot = 0;

// The named indicator, or else the calculator's 21st, with its default parameters.
history_indicator_slot DefaultHistoryIndicator(const QString& name);
// The slots in use, up to the first whose indicator the calculator does not have.
std::span<const history_indicator_slot> UsedHistoryIndicators();

struct history_record {
    enum Field { Change, Open, High, Low, Close, Volume, Amount, Turnover, FirstLine, kFieldCount = 32 };
    static constexpr int kMaxLines = kFieldCount - FirstLine;

    std::array<double, kFieldCount> values;

    static history_record Missing();
    double operator[](int field) const { return values[field]; }
};

// The names of the indicators' lines, in column order; no more than a record holds.
QStringList HistoryLineNames(std::span<const history_indicator_slot> indicators);
// "平滑异同平均_MACD(12,26,9)  ", one after the other.
QString HistoryIndicatorTitle(std::span<const history_indicator_slot> indicators);

// Oldest first. The bar dated exactly `date`, or -1.
int FindBarOfDay(std::span<const kline_bar> bars, int date);
// The bar's figures; the indicator lines stay missing. All missing without a bar of that day.
history_record ComputeHistoryDay(std::span<const kline_bar> bars, int date, const stock_code_record& record);
// Fills the indicator lines of the bar at `bar` with the calculator, each indicator with its slot's parameters.
// An indicator that the calculator cannot compute leaves its lines missing.
void ComputeHistoryLines(history_record& figures, const stock_code_record& record, std::span<const kline_bar> bars,
                         int bar, std::span<const history_indicator_slot> indicators);
// From the stock's local day bars. All missing for an additional-market security.
history_record ComputeStockHistory(StockIndex stock, int date, std::span<const history_indicator_slot> indicators);

// Where a step from the shown day lands: +1 the next trading day, -1 the one before; nothing at either end.
std::optional<int> StepTradingDay(std::span<const int> calendar, int shownDate, int step);
