// The labels, ticks and grid lines of one pane's part of the value strip.
#pragma once

#include "terminal/kline/geometry/pane_layout.h"
#include "terminal/kline/geometry/value_scale.h"

#include <QString>

#include <span>

struct ValueLabels {
    struct Text {
        int y; // of its middle
        QString text;
    };
    struct Tick {
        int y;
        int length;
    };

    std::vector<Text> texts;
    std::vector<Tick> ticks;
    std::vector<int> gridLines;
    int divisor = 1; // the labels show their values divided by it

    // "X1万"; empty without a divisor.
    QString UnitText() const;
};

// The power of ten by which the labels of large values are divided; 1 for others.
int UnitDivisor(const ValueRange& range);

struct ValueAxis {
    PaneRects rects;
    ValueRange range;
    ValueMap map;
    int textHeight;
    bool threeDecimals;
};

struct ValueTicks {
    double first;
    double step; // at least 30 pixels of a pane of that height
};
ValueTicks ComputeTicks(const ValueRange& range, int height);

// At round values.
ValueLabels OrdinaryLabels(const ValueAxis& axis);
// At the values that a formula asks for.
ValueLabels FixedLabels(const ValueAxis& axis, std::span<const float> values);

struct PriceAxis {
    AxisKind kind;
    double base;          // the price that ratios and percentages count from
    bool finePercentages; // with a decimal
};
// Of the main pane, for every kind but the ordinary one.
ValueLabels PriceLabels(const ValueAxis& axis, const PriceAxis& price);
