// "数值": the figures of one day bar, in the history-day window.
#pragma once

#include "terminal/units/unit.h"

struct HistoryDay {
    kline_bar bar{};
    float prevClose = 0; // 0 for the first bar
};

class CHiskUnit : public CUnit {
public:
    // One without a caption is a separating line.
    struct Figure {
        QString caption;
        QString value;
    };

    using CUnit::CUnit;

    void SetDay(const HistoryDay& day);
    std::vector<Figure> Figures() const;

private:
    void Draw(Canvas& canvas) override;

    HistoryDay m_day;
};
