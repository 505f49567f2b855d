#include "terminal/kline/geometry/value_labels.h"

#include "platform/format.h"
#include "terminal/core/settings/user_settings.h"

#include <map>
#include <optional>

namespace {

constexpr int kMaxLabels = 50;
constexpr int kLabelTick = 5;
constexpr int kMiddleTick = 3;
constexpr int kQuarterTick = 1;

QString ValueText(double value, const ValueAxis& axis, int divisor)
{
    if (divisor > 1)
        return Format("%.0f", std::round(value / divisor) + 0.0);
    const double size = std::abs(value);
    QString text = Format(size >= 1000                      ? "%.0f"
                          : size >= 100                     ? "%.1f"
                          : size < 10 && axis.threeDecimals ? "%.3f"
                                                            : "%.2f",
                          value);
    // A value just below zero, or a sum of steps that misses zero by a hair, must not print as "-0.00".
    if (text.startsWith('-') && text.toDouble() == 0)
        text.remove(0, 1);
    return text;
}

// The unit's box stands at the bottom of the pane.
bool ClearsUnitBox(int y, const ValueAxis& axis, int divisor)
{
    return divisor == 1 || y + axis.textHeight / 2 < BottomOf(axis.rects.plot) - axis.textHeight;
}

void AddLine(ValueLabels& labels, int y, const ValueAxis& axis)
{
    labels.ticks.push_back({y, kLabelTick});
    if (y > axis.rects.plot.top())
        labels.gridLines.push_back(y);
}

// One value of a price axis.
struct Level {
    double price;
    std::optional<double> percent;
};

// From the base upwards and downwards, for as long as the range lasts.
std::vector<Level> SteppedLevels(const ValueRange& range, const PriceAxis& axis, int direction)
{
    constexpr int kMaxSteps = 2000;
    const double base = std::max(axis.base, kValueTolerance);
    const double ratio = axis.kind == AxisKind::Ratio ? std::max(g_settings.perScale, 1) / 100.0 : 0.1;
    double percentStep = 1;
    while (range.Span() > 20 * base * percentStep / 100)
        percentStep *= 2;

    std::vector<Level> levels;
    double price = base;
    for (int step = 0; step < kMaxSteps && price > base / 100; ++step) {
        if (step > 0 && (direction > 0 ? range.max - price : price - range.min) <= kValueTolerance)
            break;
        Level& level = levels.emplace_back(Level{price});
        if (axis.kind == AxisKind::Percentage) {
            level.percent = direction * step * percentStep;
            price += direction * base * percentStep / 100;
        } else {
            if (axis.kind == AxisKind::Logarithmic && step > 0)
                level.percent = direction * step * ratio * 100;
            price *= 1 + direction * ratio;
        }
    }
    return levels;
}

// Each run starts at the base and leads away from it.
std::vector<std::vector<Level>> LevelRuns(const ValueRange& range, const PriceAxis& axis)
{
    std::vector<Level> levels;
    if (axis.kind == AxisKind::EqualParts) {
        const int parts = std::clamp(g_settings.perSect, 1, kMaxLabels);
        for (int part = 0; part < parts; ++part)
            levels.push_back({range.min + range.Span() * part / parts});
    } else if (axis.kind == AxisKind::GoldenSection) {
        for (const double percent : {0.0, 19.1, 38.2, 50.0, 61.8, 80.9, 100.0})
            levels.push_back({range.min + range.Span() * percent / 100,
                              std::fmod(percent, 50) == 0 ? std::nullopt : std::optional(percent)});
    } else {
        return {SteppedLevels(range, axis, 1), SteppedLevels(range, axis, -1)};
    }
    return {levels};
}

} // namespace

int UnitDivisor(const ValueRange& range)
{
    const double tenThousands = std::max(std::abs(range.max), std::abs(range.min)) / 10000;
    int divisor = 1;
    while (divisor < 1000000 && divisor * 10 <= tenThousands)
        divisor *= 10;
    return divisor;
}

QString ValueLabels::UnitText() const
{
    return divisor >= 10000 ? Format("X%d万", divisor / 10000) : divisor > 1 ? Format("X%d", divisor) : QString();
}

ValueTicks ComputeTicks(const ValueRange& range, int height)
{
    constexpr double kLeastPixels = 30;
    const double span = range.Span();
    double magnitude = 1;
    while (span / magnitude > 100)
        magnitude *= 10;
    while (span / magnitude < 10)
        magnitude /= 10;

    const double leastStep = kLeastPixels * span / std::max(height, 1);
    const double step =
        2 * magnitude >= leastStep ? 2 * magnitude : std::ceil(leastStep / (5 * magnitude)) * 5 * magnitude;
    const double first = step * std::trunc((std::min(magnitude, 1.0) / 2 + range.min) / step);
    return {first < range.min || first < kValueTolerance ? first + step : first, step};
}

ValueLabels OrdinaryLabels(const ValueAxis& axis)
{
    constexpr int kRoomForMiddleLabel = 48;
    ValueLabels labels{.divisor = UnitDivisor(axis.range)};
    if (axis.range.Span() < kValueTolerance)
        return labels;
    // Over a narrow range the step is finer than the digits shown, and several labels would read the same: of those
    // only the one nearest to the value it reads stays.
    std::map<QString, std::pair<size_t, double>> shown;
    const auto addText = [&](int y, double value) {
        if (!ClearsUnitBox(y, axis, labels.divisor))
            return;
        QString text = ValueText(value, axis, labels.divisor);
        const double miss = std::abs(text.toDouble() * labels.divisor - value);
        if (const auto same = shown.find(text); same != shown.end()) {
            if (miss < same->second.second)
                same->second = {labels.texts.size(), miss};
            else
                return;
        } else {
            shown[text] = {labels.texts.size(), miss};
        }
        labels.texts.push_back({y, std::move(text)});
    };

    const ValueTicks ticks = ComputeTicks(axis.range, axis.rects.outer.height());
    const bool roomy = ticks.step * axis.map.Scale() > kRoomForMiddleLabel;
    std::optional<int> previous;
    for (int i = 0; i < kMaxLabels && i * ticks.step <= axis.range.Span(); ++i) {
        const double value = ticks.first + i * ticks.step;
        const int y = axis.map(value);
        if (y + axis.textHeight / 2 + 1 >= BottomOf(axis.rects.outer) || y - axis.textHeight < axis.rects.outer.top() ||
            (previous && std::abs(*previous - y) < axis.textHeight - 2))
            continue;
        addText(y, value);
        AddLine(labels, y, axis);
        if (previous) {
            const int quarter = (y - *previous) / 4;
            const int middle = (y + *previous) / 2;
            if (roomy)
                addText(middle, value - ticks.step / 2);
            labels.ticks.insert(
                labels.ticks.end(),
                {{middle, kMiddleTick}, {*previous + quarter, kQuarterTick}, {y - quarter, kQuarterTick}});
        }
        previous = y;
    }
    std::vector<ValueLabels::Text> kept;
    for (size_t i = 0; i < labels.texts.size(); ++i)
        if (shown.at(labels.texts[i].text).first == i)
            kept.push_back(std::move(labels.texts[i]));
    labels.texts = std::move(kept);
    return labels;
}

ValueLabels FixedLabels(const ValueAxis& axis, std::span<const float> values)
{
    ValueLabels labels;
    for (const float value : values)
        for (const int divisor : {1000, 100000, 10000000})
            if (value >= float(divisor))
                labels.divisor = std::max(labels.divisor, divisor);

    const int half = axis.textHeight / 2;
    for (const float value : values) {
        const int y = axis.map(value);
        const bool crowds = !labels.texts.empty() && std::abs(labels.texts.back().y - y) < axis.textHeight - 2;
        if (y + half >= BottomOf(axis.rects.outer) || y - half <= axis.rects.outer.top() || crowds)
            continue;
        labels.texts.push_back({y, Format("%.2f", value / labels.divisor)});
        AddLine(labels, y, axis);
    }
    return labels;
}

ValueLabels PriceLabels(const ValueAxis& axis, const PriceAxis& price)
{
    ValueLabels labels{.divisor = UnitDivisor(axis.range)};
    const bool golden = price.kind == AxisKind::GoldenSection;
    const bool twoRows = golden || price.kind == AxisKind::Logarithmic;
    const int room = (twoRows ? 2 : 1) * axis.textHeight - 2;

    for (const std::vector<Level>& run : LevelRuns(axis.range, price)) {
        std::optional<int> previous;
        for (const Level& level : run) {
            const int y = axis.map(level.price);
            const int rowsBelow = twoRows && level.percent ? axis.textHeight : 0;
            if (y + rowsBelow + axis.textHeight / 2 >= BottomOf(axis.rects.outer) ||
                y < axis.rects.outer.top() + axis.textHeight || (previous && std::abs(*previous - y) < room) ||
                std::ssize(labels.ticks) >= kMaxLabels)
                continue;
            previous = y;
            // Both runs start at the base.
            if (std::ranges::count(labels.ticks, y, &ValueLabels::Tick::y) > 0)
                continue;
            AddLine(labels, y, axis);
            if (price.kind != AxisKind::Percentage)
                labels.texts.push_back({y, ValueText(level.price, axis, labels.divisor)});
            if (level.percent)
                labels.texts.push_back(
                    {y + std::max(rowsBelow - 2, 0),
                     Format(golden || price.finePercentages ? "%.1f%%" : "%.0f%%", *level.percent + 0.0)});
        }
    }
    return labels;
}
