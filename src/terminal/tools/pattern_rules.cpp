#include "terminal/tools/pattern_rules.h"

#include "terminal/core/common/sorting.h"
#include "terminal/core/formula/calc_conversion.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kTiny = 0.0001F;
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// The trend unit of the conditions, in bars; the trend test needs six of them.
constexpr int kTrendUnit = 5;
// A turn that ZXNH marks.
constexpr float kTurnMagnitude = 0.05F;

float Top(const kline_bar& bar)
{
    return std::max(bar.open, bar.close);
}

float Bottom(const kline_bar& bar)
{
    return std::min(bar.open, bar.close);
}

// A shadow against the body: 0 without a shadow, unbounded over no body.
double ShadowRatio(double shadow, double body)
{
    if (body > 0)
        return shadow / body;
    return shadow > 0 ? kUnbounded : 0.0;
}

// Unbounded over unbounded counts as 1, so that two such shadows count as equal.
double Quotient(double a, double b)
{
    if (std::isinf(a) && std::isinf(b))
        return 1;
    if (b == 0)
        return a > 0 ? kUnbounded : 0.0;
    return a / b;
}

bool Less(float a, float b)
{
    return CompareFloat(a, b) < 0;
}

bool Greater(float a, float b)
{
    return CompareFloat(a, b) > 0;
}

bool Equal(float a, float b)
{
    return CompareFloat(a, b) == 0;
}

// Types 18 and 19: two bars of one direction and about the same body, side by side.
bool SideBySide(double pOpen, double pClose, double cOpen, double cClose, double a, double b)
{
    const double m = std::min(a, b);
    return b != 0 && std::abs(pOpen - cOpen) < 0.6 * m && std::abs(pClose - cClose) < 0.6 * m && a / b > 0.7 &&
           a / b < 1.3;
}

bool MatchSimplePair(DayBars bars, int i, int type, const PatternTolerance& tolerance)
{
    const kline_bar &p = bars[i - 1], &c = bars[i];
    const float po = p.open, pc = p.close, co = c.open, cc = c.close;
    const int16_t P = ClassifyDirection(bars, i - 1, tolerance), C = ClassifyDirection(bars, i, tolerance);
    const int16_t PB = ClassifyBodySize(bars, i - 1), CB = ClassifyBodySize(bars, i);
    const bool engulfs = std::max(co, cc) >= std::max(po, pc) + kTiny && std::min(co, cc) <= std::min(po, pc) - kTiny;
    const bool inside = std::max(co, cc) <= std::max(po, pc) - kTiny && std::min(co, cc) >= std::min(po, pc) + kTiny;
    switch (type) {
    case 1: return P == kRising && C == kRising && Less(co, pc) && Greater(co, po) && Greater(cc, pc);
    case 2: return P == kFalling && C == kFalling && Greater(co, pc) && Less(co, po) && Less(cc, pc);
    case 3: return P != kFalling && C != kFalling && Greater(co, pc);
    case 4: return P != kRising && C != kRising && Less(co, pc);
    case 5: return P == kRising && C == kFalling && Greater(co, po);
    case 6: return P == kFalling && C == kRising && PB == kLargeBody && Less(cc, pc);
    case 7:
        return (P == kRising && C == kRising && Greater(co, pc) && CB == kSmallBody) ||
               (P == kFalling && C == kFalling && Less(co, pc) && CB == kSmallBody);
    case 8:
        return P == kRising && C == kFalling && PB == kLargeBody && Greater(co, pc) && Greater(cc, po) && Less(cc, pc);
    case 9: return P == kFalling && C == kRising && PB == kLargeBody && Greater(cc, pc) && Less(cc, po) && Less(co, pc);
    case 10: return P == kFalling && C == kRising && Greater(cc, po) && Greater(co, pc) && Less(co, po);
    case 11: return P == kRising && C == kFalling && Greater(co, po) && Less(co, pc);
    case 12: return P == kFalling && C == kRising && Equal(co, po);
    case 13: return P == kRising && C == kFalling && Equal(co, po);
    case 15: return P == kRising && C == kRising && Less(cc, pc) && Less(co, po);
    case 16: return P == kFalling && C == kFalling && Greater(cc, pc) && Greater(co, po);
    case 18: return P == kRising && C == kRising && SideBySide(po, pc, co, cc, pc - po, cc - co);
    case 19: return P == kFalling && C == kFalling && SideBySide(po, pc, co, cc, po - pc, co - cc);
    case 21: return engulfs && P == kRising && C == kRising;
    case 22: return engulfs && P == kFalling && C == kRising;
    case 23: return engulfs && P == kFlat && HasBothShadows(bars, i - 1) && C == kRising;
    case 24: return engulfs && P == kRising && C == kFalling;
    case 25: return engulfs && P == kFalling && C == kFalling;
    case 26: return engulfs && P == kFlat && HasBothShadows(bars, i - 1) && C == kFalling;
    case 28: return inside && P == kRising && C == kRising;
    case 29: return inside && P == kRising && C == kFalling;
    case 30: return inside && P == kRising && C == kFlat && HasBothShadows(bars, i);
    case 31: return inside && P == kFalling && C == kRising;
    case 32: return inside && P == kFalling && C == kFalling;
    case 33: return inside && P == kFalling && C == kFlat && HasBothShadows(bars, i);
    case 35:
    case 36: {
        if (i < 2)
            return false;
        const int16_t A = ClassifyDirection(bars, i - 2, tolerance);
        const float before = bars[i - 2].close;
        const bool noneSmall = ClassifyBodySize(bars, i - 2) != kSmallBody && PB != kSmallBody && CB != kSmallBody;
        if (type == 35)
            return noneSmall && A == kFalling && P == kRising && C == kFalling && po < before && before <= pc;
        return noneSmall && A == kRising && P == kFalling && C == kRising && pc < before && before <= po;
    }
    case 38: return P == kFalling && C == kRising && Greater(cc, pc) && Less(cc, po) && Less(co, pc);
    }
    return false;
}

struct Composite {
    int type, first, last;
};
constexpr Composite kComposites[] = {{14, 15, 16}, {17, 18, 19}, {20, 21, 26}, {27, 28, 33}, {34, 35, 36}};

bool Holds(DayBars bars, int i, int type, const PatternTolerance& tolerance)
{
    for (const Composite& composite : kComposites) {
        if (composite.type == type) {
            for (int member = composite.first; member <= composite.last; ++member) {
                if (MatchSimplePair(bars, i, member, tolerance))
                    return true;
            }
            return false;
        }
    }
    return MatchSimplePair(bars, i, type, tolerance);
}

template <typename Matches>
int FindRun(DayBars bars, int window, int from, int need, bool consecutive, Matches matches)
{
    if (window < 0 || from < 0)
        return -1;
    int hits = 0, first = -1;
    for (int r = std::min(from, int(bars.size()) - 1); r > std::max(from - window, 0); --r) {
        if (!matches(r)) {
            if (consecutive)
                hits = 0;
            continue;
        }
        if (++hits == 1)
            first = r;
        if (hits >= need)
            return first;
    }
    return -1;
}

} // namespace

int16_t ClassifyDirection(DayBars bars, int i, const PatternTolerance& tolerance)
{
    const kline_bar& bar = bars[i];
    if (std::abs(bar.close - bar.open) < tolerance.flatBody)
        return kFlat;
    return bar.close > bar.open ? kRising : kFalling;
}

int16_t ClassifyBodySize(DayBars bars, int i)
{
    const kline_bar& bar = bars[i];
    if (bar.close == 0)
        return bar.open != 0 ? kLargeBody : kSmallBody;
    const double ratio = std::abs(double(bar.close) - bar.open) / bar.close;
    if (ratio > 0.08)
        return kLargeBody;
    return ratio < 0.02 ? kSmallBody : kMediumBody;
}

int16_t ClassifyCandle(DayBars bars, int i)
{
    const kline_bar& bar = bars[i];
    const double body = std::abs(double(bar.close) - bar.open);
    const double upper = ShadowRatio(bar.high - Top(bar), body), lower = ShadowRatio(Bottom(bar) - bar.low, body);
    if (upper < kTiny && lower < kTiny)
        return kNoShadows;
    if (upper < kTiny)
        return kLowerShadowOnly;
    if (lower < kTiny)
        return kUpperShadowOnly;
    if ((std::isinf(upper) && std::isinf(lower)) || std::abs(upper - lower) < kTiny)
        return kEqualShadows;
    if (upper > 3 && Quotient(upper, lower) > 3)
        return kLongUpperShadow;
    if (lower > 3 && Quotient(lower, upper) > 3)
        return kLongLowerShadow;
    if (Quotient(upper, lower) > 1 && lower > 0.1)
        return kUpperHeavy;
    return kOtherShadows;
}

bool HasBothShadows(DayBars bars, int i)
{
    const int16_t shape = ClassifyCandle(bars, i);
    return shape != kNoShadows && shape != kLowerShadowOnly && shape != kUpperShadowOnly;
}

int16_t MatchPair(DayBars bars, int i, int type, const PatternTolerance& tolerance)
{
    if (i < 1 || i >= int(bars.size()) || type < 1 || type > kPairTypeCount)
        return 0;
    return Holds(bars, i, type, tolerance) ? int16_t(type) : int16_t(0);
}

int FindCandleRun(DayBars bars, int window, int from, int direction, int body, int shape, int need, bool consecutive,
                  const PatternTolerance& tolerance)
{
    return FindRun(bars, window, from, need, consecutive, [&](int r) {
        return (direction == 0 || ClassifyDirection(bars, r, tolerance) == direction) &&
               (body == 0 || ClassifyBodySize(bars, r) == body) && (shape == 0 || ClassifyCandle(bars, r) == shape);
    });
}

int FindPairRun(DayBars bars, int window, int from, int type, int need, bool consecutive,
                const PatternTolerance& tolerance)
{
    return FindRun(bars, window, from, need, consecutive,
                   [&](int r) { return MatchPair(bars, r, type, tolerance) == type; });
}

std::optional<TrendFacts> AnalyseTrend(CalcInterface& calculator, const stock_code_record& record, DayBars bars,
                                       const PatternTolerance& tolerance)
{
    const int count = int(bars.size());
    const int index = calculator.GetIndexNo(FORMULA_INDICATOR, "ZXNH");
    if (count < 6 * kTrendUnit || index < 0)
        return std::nullopt;
    calculator.InputData(record.Code(), record.market, int(KLINE_PERIOD::Day),
                         ConvertBarsForCalc(&record, KLINE_PERIOD::Day, bars));
    const CalcOutput output = calculator.Calc(FORMULA_INDICATOR, index);
    if (output.empty())
        return std::nullopt;
    const CalcLine& turns = output.front();
    const auto close = [&](int bar) { return double(bars[bar].close); };

    TrendFacts facts{.barCount = count};
    bool newest = true;
    for (int end = count - 1, j = count - 2; j >= 0 && facts.segments < tolerance.maxSegments; --j) {
        const float turn = turns.At(j);
        if (j != 0 && !(HasCalcValue(turn) && std::abs(turn) >= kTurnMagnitude && end - j >= 2))
            continue;
        ++facts.segments;
        if (newest) {
            const int length = end - j + 1;
            const double change = close(end) - close(j);
            facts.newestLength = length;
            facts.slope = length * close(j) > kTiny ? change / (length * close(j)) : 0.0;
            for (int m = j; m <= end && close(end) > kTiny; ++m)
                facts.deviation += (close(m) - close(j)) / close(end);
            newest = false;
        }
        end = j;
    }
    const auto [lowest, highest] = std::ranges::minmax(bars, {}, &kline_bar::close);
    double recent = 0;
    for (int bar = count - 5; bar < count; ++bar)
        recent += close(bar);
    recent /= 5;
    // Flat closes leave the position undefined.
    if (highest.close - lowest.close > kTiny)
        facts.position = (recent - lowest.close) / (highest.close - lowest.close);
    return facts;
}

bool HoldsTrendCondition(const TrendFacts& facts, int condition)
{
    const double S = facts.slope, D = facts.deviation, K = facts.segments, L0 = facts.newestLength;
    const double T1 = 0.15 * facts.barCount, T2 = 0.9 * kTrendUnit;
    const bool level = K > T1 || (D > -kTiny && D < kTiny);
    const auto inRange = [](double x, double low, double high) { return x > low && x < high; };
    switch (condition) {
    case 3:
    case 4: return level;
    case 11: return S > 0.03;
    case 12: return S < -0.03;
    case 13: return (S > kTiny || D > kTiny) && !(S > 0.025 && D > 0.025);
    case 14: return (S < -kTiny || D < -kTiny) && !(S < -0.025 && D < -0.025);
    }
    if (!facts.position)
        return false;
    const double P = *facts.position;
    switch (condition) {
    case 1: return P > 0.8;
    case 2: return P < 0.3;
    case 5: return P >= 0.3 && P <= 0.8 && (S > kTiny || D > kTiny) && (L0 > T2 || K < T1);
    case 6: return P >= 0.3 && P <= 0.8 && (S < -kTiny || D < -kTiny) && (L0 > T2 || K < T1);
    case 7:
    case 9: return P >= 0.8 && level;
    case 8:
    case 10: return P <= 0.3 && level;
    case 27: return P >= 0.8 && S > 0.03;
    case 28: return P >= 0.8 && S < -0.03;
    case 29: return P >= 0.8 && (inRange(S, kTiny, 0.025) || inRange(D, kTiny, 0.025));
    case 30: return P >= 0.8 && (inRange(S, -0.025, -kTiny) || inRange(D, -0.025, -kTiny));
    case 31: return P <= 0.3 && S > 0.03;
    case 32: return P <= 0.3 && S < -0.03;
    case 33: return P <= 0.3 && (inRange(S, kTiny, 0.025) || inRange(D, kTiny, 0.025));
    case 34: return P <= 0.3 && (inRange(S, -0.025, -kTiny) || inRange(D, -0.025, -kTiny));
    }
    return false;
}

bool TestTrendCondition(CalcInterface& calculator, const stock_code_record& record, DayBars bars, int condition,
                        const PatternTolerance& tolerance)
{
    const std::optional<TrendFacts> facts = AnalyseTrend(calculator, record, bars, tolerance);
    return facts && HoldsTrendCondition(*facts, condition);
}
