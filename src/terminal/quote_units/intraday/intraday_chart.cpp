#include "terminal/quote_units/intraday/intraday_chart.h"

#include "platform/numbers.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/security_traits.h"

#include <QStringList>

IntradayTraits IntradayTraits::Of(const stock_code_record& stock)
{
    static const QStringList marketIndexes = {"000010", "999999", "999998", "999997", "000001",
                                              "000002", "000003", "399106", "399107", "399108",
                                              "399101", "399001", "399002", "399003", "399004"};
    const bool isIndex = IsIndexRecord(&stock);
    return {GetPriceDecimals(&stock),
            isIndex,
            isIndex && marketIndexes.contains(stock.Code()),
            stock.category == MarketCategory::Futures,
            IsSmallFundCode(&stock),
            stock.category == MarketCategory::Index};
}

IntradayPanes IntradayPanes::Arrange(QSize unit, ChartSize size, bool withLowerPane, int margin, int textHeight)
{
    IntradayPanes panes;
    const int below = size == ChartSize::Big ? textHeight + 3 : size == ChartSize::Small ? 10 : 1;
    panes.priceTop = size == ChartSize::Small ? 12 : textHeight + 5;
    panes.bottom = std::max(unit.height() - below, panes.priceTop);
    panes.left = size == ChartSize::Big ? margin : 0;
    panes.right = std::max(unit.width() - (margin - 5), panes.left);

    const int height = panes.bottom - panes.priceTop;
    panes.priceBottom = panes.priceTop + (withLowerPane ? height / 2 : height * 2 / 3);
    panes.volumeBottom = withLowerPane ? panes.priceBottom + height / 4 : panes.bottom;
    panes.middle = (panes.priceTop + panes.priceBottom) / 2;

    const int labelRoom = textHeight + 3;
    panes.priceDivisions = std::clamp((panes.priceBottom - panes.priceTop) / (2 * textHeight + 2), 1, 7);
    panes.volumeDivisions = std::clamp((panes.volumeBottom - panes.priceBottom) / labelRoom, 1, 8);
    panes.lowerDivisions = std::clamp((panes.bottom - panes.volumeBottom) / labelRoom, 1, 5);
    return panes;
}

int PaneScale::Y(double value) const
{
    const int y = Saturate<int>(top + (high - value) * (bottom - top) / (high - low) + 0.001);
    return std::max(std::min(y, bottom), top);
}

double PaneScale::ValueAt(int y) const
{
    return high - (high - low) * (y - top) / std::max(bottom - top, 1);
}

int IntradayChart::ShownCount(int day) const
{
    if (!replayEnd || day < replayEnd->day)
        return days[day].Count();
    return day == replayEnd->day ? std::min(replayEnd->point + 1, days[day].Count()) : 0;
}

ChartSpot IntradayChart::LastSpot() const
{
    return replayEnd.value_or(ChartSpot{LastDay(), std::max(Today().Count() - 1, 0)});
}

const minute_point* IntradayChart::PointAt(ChartSpot spot) const
{
    return spot.day <= LastDay() && spot.point < ShownCount(spot.day) ? &days[spot.day].points[spot.point] : nullptr;
}

double IntradayChart::OverlayFactor(const OverlaySeries& overlay) const
{
    return overlay.day.Count() > 0 && overlay.day.prevClose >= kMinPrice ? Reference() / overlay.day.prevClose : 0;
}

void IntradayChart::ComputeVolumeRatios(uint32_t averageMinuteVolume)
{
    ratios.clear();
    if (averageMinuteVolume == 0)
        return;
    double sum = 0;
    for (const minute_point& point : Today().points) {
        sum += point.volume;
        ratios.push_back(float(sum / double(ratios.size() + 1) / averageMinuteVolume));
    }
}

void IntradayChart::ComputeScales(std::span<const float> mustShow)
{
    ComputePriceScale(mustShow);
    ComputeVolumeScales();
    ComputeLowerScales();
}

void IntradayChart::ComputePriceScale(std::span<const float> mustShow)
{
    const double reference = Reference();
    halfRange = reference * (traits.isIndex && reference > 1000 ? 0.01 : 0.004);
    const auto cover = [&](double value) {
        if (value >= kMinPrice && std::isfinite(value))
            halfRange = std::max(halfRange, std::abs(value - reference));
    };
    std::ranges::for_each(mustShow, cover);
    for (int day = 0; day <= LastDay(); ++day) {
        for (const minute_point& point : Shown(day)) {
            cover(point.price);
            cover(traits.hasIopv ? point.iopv : 0);
        }
    }
    for (const OverlaySeries& overlay : overlays)
        for (int i = 0; i < std::min(overlay.day.Count(), ShownCount(LastDay())); ++i)
            cover(overlay.day.points[i].price * OverlayFactor(overlay));

    // An average far outside the prices is a server's slip, and must not flatten the chart.
    const double farthest = 3 * halfRange;
    for (int i = 0; i < ShownCount(LastDay()); ++i) {
        minute_point& point = Today().points[i];
        if (std::abs(point.average - reference) > farthest)
            point.average = i > 0 ? Today().points[i - 1].average : Reference();
        cover(point.average);
    }
    halfRange = std::max(halfRange, traits.decimals == 2 ? 0.07 : 0.007);
    price = {reference - halfRange, reference + halfRange, panes.priceTop, panes.priceBottom};
}

void IntradayChart::ComputeVolumeScales()
{
    constexpr double kLeastMaximum = 30;
    double largest = kLeastMaximum;
    for (int day = 0; day <= LastDay(); ++day)
        for (const minute_point& point : Shown(day))
            largest = std::max<double>(largest, point.volume);
    volume = {0, std::trunc(largest * 1.1), panes.priceBottom, panes.volumeBottom};

    double most = kLeastMaximum;
    double least = Today().Count() > 0 ? Today().points.front().openInterest : 0;
    for (const minute_point& point : Shown(LastDay())) {
        most = std::max<double>(most, point.openInterest);
        least = std::min<double>(least, point.openInterest);
    }
    const double padding = 0.3 * std::max(most - least, 100.0);
    openInterest = {std::max(least - padding, 0.0), most + padding, panes.priceBottom,
                    (panes.priceBottom + panes.volumeBottom) / 2};
}

void IntradayChart::ComputeLowerScales()
{
    const std::span<const minute_point> points = Shown(LastDay());
    double low = -0.01, high = 0.01, strongest = 1;
    longShortMax = 0;
    for (int i = 0; i < std::ssize(points); ++i) {
        low = std::min<double>(low, RatioAt(i));
        high = std::max<double>(high, RatioAt(i));
        longShortMax = std::max<double>(longShortMax, std::abs(RatioAt(i)));
        if (i + 1 < std::ssize(points))
            strongest = std::max({strongest, double(points[i].bidSum), double(points[i].askSum)});
    }
    if (longShortMax == 0)
        longShortMax = 1;
    const double padding = (high - low) / 16;
    ratio = {low - padding, high + padding, panes.volumeBottom, panes.bottom};
    force = {0, std::trunc(strongest * 1.05), panes.volumeBottom, panes.bottom};
}
