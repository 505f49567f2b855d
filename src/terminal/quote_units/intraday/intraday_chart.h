// What an intraday chart shows: its series, its panes and its scales. It knows no window and no server.
#pragma once

#include "terminal/quote_units/intraday/day_series.h"
#include "terminal/quote_units/intraday/time_axis.h"

#include <QRect>

// In the order of the big chart's styles.
enum class LowerPane { None, VolumeRatio, Forces };
enum class ChartSize { Big, Multi, Small };

struct OverlaySeries {
    SecurityId security;
    DaySeries day;
};

// What of the security decides the drawing.
struct IntradayTraits {
    int decimals = 2;
    bool isIndex = false;
    bool isMarketIndex = false; // has a leading line in the average's place, and long-short bars
    bool isFutures = false;
    bool hasIopv = false;
    bool isForeignIndex = false; // of an additional market

    static IntradayTraits Of(const stock_code_record& stock);
};

struct IntradayPanes {
    int left = 0;
    int right = 0;
    int priceTop = 0;
    int middle = 0; // of the previous close
    int priceBottom = 0;
    int volumeBottom = 0;
    int bottom = 0;
    int priceDivisions = 1; // on each side of the middle
    int volumeDivisions = 1;
    int lowerDivisions = 1;

    // `margin` is the width of the left axis, and `textHeight` that of a label.
    static IntradayPanes Arrange(QSize unit, ChartSize size, bool withLowerPane, int margin, int textHeight);
    QRect Rect() const { return {QPoint(left, priceTop), QPoint(right, bottom)}; }
};

// Maps the values from `low` to `high` onto a pane.
struct PaneScale {
    double low = 0;
    double high = 1;
    int top = 0;
    int bottom = 1;

    int Y(double value) const;
    double ValueAt(int y) const;
};

struct IntradayChart {
    IntradayTraits traits;
    ChartSize size = ChartSize::Big;
    LowerPane lowerPane = LowerPane::None;

    std::vector<DaySeries> days{1}; // oldest first; the last is today, or the past day shown alone
    std::vector<int> dates{0};      // of the days
    std::vector<float> ratios;      // of the last day: volume ratios, or an index's long-short values
    std::vector<OverlaySeries> overlays;
    std::optional<ChartSpot> replayEnd; // the last minute drawn while replaying

    IntradayPanes panes;
    TimeAxis axis;

    double halfRange = 1;
    PaneScale price, volume, openInterest, ratio, force;
    double longShortMax = 1;

    int LastDay() const { return int(days.size()) - 1; }
    DaySeries& Today() { return days.back(); }
    const DaySeries& Today() const { return days.back(); }
    float Reference() const { return Today().prevClose; }
    bool HasReference() const { return Reference() >= kMinPrice; }
    // How many points of the day are drawn.
    int ShownCount(int day) const;
    std::span<const minute_point> Shown(int day) const { return std::span(days[day].points).first(ShownCount(day)); }
    // The newest that is drawn.
    ChartSpot LastSpot() const;
    // Null where nothing is drawn.
    const minute_point* PointAt(ChartSpot spot) const;
    float RatioAt(int point) const { return point < std::ssize(ratios) ? ratios[point] : 0; }
    // Brings an overlay's prices onto the price scale; 0 when it cannot be drawn.
    double OverlayFactor(const OverlaySeries& overlay) const;

    // After the series or the panes changed. The price scale also covers each of `mustShow` that is a price.
    void ComputeScales(std::span<const float> mustShow = {});
    void ComputeVolumeRatios(uint32_t averageMinuteVolume);

private:
    void ComputePriceScale(std::span<const float> mustShow);
    void ComputeVolumeScales();
    void ComputeLowerScales();
};
