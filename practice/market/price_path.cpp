#include "practice/market/price_path.h"

#include <algorithm>
#include <limits>

namespace practice {

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::max();
// A day that closes at its limit aims this far beyond, so that the price lies sealed there for a while.
constexpr double kOvershoot = 0.04;

// The volume traded by that part of the day, on some scale: most at the open, more again at the close.
double VolumeCurve(double part)
{
    const double fourth = part * part * part * part;
    return part + 0.4 * std::sqrt(part + 0.003) + 0.12 * fourth * fourth;
}

} // namespace

void Bar::Append(const Bar& later)
{
    if (later.volume == 0)
        return;
    if (volume == 0) {
        *this = later;
        return;
    }
    high = std::max(high, later.high);
    low = std::min(low, later.low);
    close = later.close;
    amount += later.amount;
    volume += later.volume;
    buyVolume += later.buyVolume;
}

PricePath::PricePath(const Security& security, int day, const DayOutline& outline)
    : m_security(&security), m_lotValue(security.lotValue * outline.amountScale),
      m_seed(Dice(security.seed, Dice::Path, day).Bits()), m_steps(security.hours.Steps()),
      m_variance(outline.swing * outline.swing / m_steps),
      m_floor(std::max(security.LowerLimit(outline.previousClose), security.tick)),
      m_ceiling(security.limit > 0 ? security.UpperLimit(outline.previousClose) : kUnbounded)
{
    const double aim = outline.close >= m_ceiling ? 1 + kOvershoot : outline.close <= m_floor ? 1 - kOvershoot : 1;
    Dice dice(m_seed, Dice::Opening);
    const Stretch open{.high = {-1, kUnbounded}, .low = {-1, 0}};
    m_slots[0] = Join({0, outline.open}, {m_steps - 1, outline.close * aim}, open, dice);
    m_slots[0].volume = std::max<int64_t>(outline.volume, 2 * m_steps);

    for (int width = kSlots; width > 1; width /= 2) {
        for (int slot = 0; slot < kSlots; slot += width) {
            const std::array<Stretch, 2> halves = Halve(m_slots[slot]);
            m_slots[slot] = halves[0];
            m_slots[slot + width / 2] = halves[1];
        }
    }
    // A slot is short enough for its four prices to tell its amount.
    for (Stretch& slot : m_slots)
        slot.amount = RoughAmount(slot);
}

Bar PricePath::Between(int begin, int end) const
{
    Bar total;
    for (const Stretch& slot : m_slots) {
        if (slot.last.step < begin || slot.first.step >= end)
            continue;
        const double range = slot.high.price - slot.low.price;
        const double buyShare = range > 0 ? 0.5 + 0.25 * (slot.last.price - slot.first.price) / range : 0.5;
        Collect(slot, begin, end, buyShare, total);
    }
    if (total.volume > 0) {
        for (double* price : {&total.open, &total.high, &total.low, &total.close})
            *price = m_security->RoundToTick(Shown(*price));
    }
    return total;
}

void PricePath::Collect(const Stretch& stretch, int begin, int end, double buyShare, Bar& total) const
{
    if (stretch.last.step < begin || stretch.first.step >= end)
        return;
    if (stretch.first.step >= begin && stretch.last.step < end) {
        return total.Append({stretch.first.price, stretch.high.price, stretch.low.price, stretch.last.price,
                             stretch.amount, stretch.volume, double(stretch.volume) * buyShare});
    }
    for (const Stretch& half : Halve(stretch))
        Collect(half, begin, end, buyShare, total);
}

std::array<PricePath::Stretch, 2> PricePath::Halve(const Stretch& whole) const
{
    const int middle = (whole.first.step + whole.last.step) / 2;
    Dice dice(m_seed, Dice::Path, middle);
    const Knot leftEnd = PriceAt(whole, whole.first, middle, dice);
    const Knot rightStart = PriceAt(whole, leftEnd, middle + 1, dice);
    Stretch left = Join(whole.first, leftEnd, whole, dice);
    Stretch right = Join(rightStart, whole.last, whole, dice);

    // Each step keeps at least one lot.
    const int64_t spare = whole.volume - (whole.last.step - whole.first.step + 1);
    const double leftBusyness = Busyness(left, dice);
    const double leftPart = leftBusyness / (leftBusyness + Busyness(right, dice));
    left.volume = middle - whole.first.step + 1 + int64_t(double(spare) * leftPart);
    right.volume = whole.volume - left.volume;

    if (whole.amount > 0) {
        const double leftAmount = RoughAmount(left);
        left.amount = whole.amount * leftAmount / (leftAmount + RoughAmount(right));
        right.amount = whole.amount - left.amount;
    }
    return {left, right};
}

// A random walk tied to the nearest known prices on either side.
PricePath::Knot PricePath::PriceAt(const Stretch& whole, Knot before, int step, Dice& dice) const
{
    Knot after = whole.last;
    for (const Knot* extreme : {&whole.high, &whole.low}) {
        if (extreme->step > before.step && extreme->step <= step)
            before = *extreme;
        else if (extreme->step > step && extreme->step < after.step)
            after = *extreme;
    }
    const double noise = dice.Bell();
    if (step == before.step)
        return before;
    if (step == after.step)
        return after;

    const double part = double(step - before.step) / (after.step - before.step);
    double price = before.price + (after.price - before.price) * part +
                   0.8 * noise * std::sqrt(m_variance * part * (after.step - step));
    if (price > whole.high.price)
        price = std::max(2 * whole.high.price - price, whole.low.price);
    else if (price < whole.low.price)
        price = std::min(2 * whole.low.price - price, whole.high.price);
    return {step, price};
}

// Inherits the extremes of the whole that fall within it, and draws the others.
PricePath::Stretch PricePath::Join(Knot first, Knot last, const Stretch& whole, Dice& dice) const
{
    Stretch part{first, last, whole.high, whole.low};
    if (part.high.step < first.step || part.high.step > last.step)
        part.high = DrawExtreme(first, last, 1, whole.high.price, whole.low.step, dice);
    if (part.low.step < first.step || part.low.step > last.step)
        part.low = DrawExtreme(first, last, -1, whole.low.price, part.high.step, dice);
    return part;
}

// The highest (direction 1) or lowest (-1) point of a random walk between two prices, short of the bound.
PricePath::Knot PricePath::DrawExtreme(Knot first, Knot last, double direction, double bound, int takenStep,
                                       Dice& dice) const
{
    const double depth = -std::log(dice.Unit());
    const double lean = dice.Between(0.4, 1.6);
    const Knot outer = direction * (first.price - last.price) >= 0 ? first : last;
    const int length = last.step - first.step;
    if (length < 2)
        return outer;

    const double gap = std::abs(first.price - last.price);
    const double room = direction * (bound - outer.price);
    double excess = (std::sqrt(gap * gap + 2 * m_variance * length * depth) - gap) / 2;
    if (excess > room)
        excess = room * lean / 1.6;
    if (excess <= 0)
        return outer;
    // It lies nearer to the end that it exceeds by less.
    const int distance = 1 + int((length - 2) * lean * excess / (2 * excess + gap));
    const int step = outer.step == first.step ? first.step + distance : last.step - distance;
    return step == takenStep ? outer : Knot{step, outer.price + direction * excess};
}

// Volume follows the time of day and the movement of the price; single trades differ more than hours do.
double PricePath::Busyness(const Stretch& stretch, Dice& dice) const
{
    const int length = stretch.last.step - stretch.first.step + 1;
    const double usual =
        VolumeCurve(double(stretch.last.step + 1) / m_steps) - VolumeCurve(double(stretch.first.step) / m_steps);
    const double luck = dice.Unit();
    if (m_security->IsIndex())
        return usual * (0.85 + 0.3 * luck);
    const double movement = 1 + (stretch.high.price - stretch.low.price) / std::sqrt(m_variance * length);
    return usual * movement * (length > 2 * kStepsPerMinute ? 0.75 + 0.5 * luck : 0.2 + luck * luck);
}

double PricePath::RoughAmount(const Stretch& stretch) const
{
    const double price = (stretch.first.price + stretch.high.price + stretch.low.price + stretch.last.price) / 4;
    return Shown(price) * double(stretch.volume) * m_lotValue;
}

double PricePath::Shown(double price) const
{
    return price < m_floor ? m_floor : price > m_ceiling ? m_ceiling : price;
}

} // namespace practice
