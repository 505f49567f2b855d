// The strip of often-used indicators under a chart.
#pragma once

#include "terminal/controls/tabs/tab_bar.h"
#include "terminal/kline/items/pane_set.h"

// Activated carries kFirstOftenUsed plus a position among the often-used indicators, or kChooseIndicator.
class IndicatorTabs : public CTabBar {
public:
    static constexpr int kChooseIndicator = -1;
    static constexpr int kFirstOftenUsed = 1; // a tab of 0 would do nothing

    using CTabBar::CTabBar;

    // A name that is neither a formula nor a special line gets no tab.
    void FillTabs();
    // The tab of the pane's first indicator, if it has one.
    void Follow(const kline_pane& pane);
};
