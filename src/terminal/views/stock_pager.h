// The stocks that PageUp and PageDown go through.
#pragma once

#include "terminal/core/securities/markets.h"

class QKeyEvent;
class QWheelEvent;

// Keeps market and code, so that it outlives the security table.
class StockPager {
public:
    void SetList(const StockList& stocks);
    StockList List() const;

    // `steps` on from `stock`, around the ends. A stock that is not listed pages through its part of the table.
    StockIndex Step(StockIndex stock, int steps) const;
    // Up to `count` different stocks, beginning with `first`.
    StockList Page(StockIndex first, int count) const;

    // -1 or 1 for an event that pages, else 0. A touchpad's small turns add up to one step.
    static int StepOf(const QKeyEvent& event);
    int StepOf(const QWheelEvent& event);

private:
    StockList ListAround(StockIndex stock) const;

    std::vector<SecurityId> m_securities;
    int m_wheelAngle = 0;
};
