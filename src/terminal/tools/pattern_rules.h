// What K-line patterns are made of: the kinds of a single day bar, two-bar pair types, searches for runs of them
// backwards from a bar, and the trend conditions that tell where in its trend a security stands. All are plain
// functions of the bars given, oldest first.
#pragma once

#include "libs/formula/calc_interface.h"
#include "terminal/core/securities/records.h"

#include <optional>
#include <span>

using DayBars = std::span<const kline_bar>;

enum BarDirection : int16_t { kRising = 9, kFalling = 10, kFlat = 11 };
enum BodySize : int16_t { kSmallBody = 3, kLargeBody = 12, kMediumBody = 16 };
// 1 no shadows, 2 a lower one only, 3 an upper one only, 4 a long upper one, 5 a long lower one, 6 and 7 the rest by
// their ratio, 8 equal shadows.
enum CandleShape : int16_t {
    kNoShadows = 1,
    kLowerShadowOnly = 2,
    kUpperShadowOnly = 3,
    kLongUpperShadow = 4,
    kLongLowerShadow = 5,
    kUpperHeavy = 6,
    kOtherShadows = 7,
    kEqualShadows = 8,
};

// How finely a caller tells bars and trends apart: a bar whose close is within `flatBody` of its open is flat, and a
// trend counts at most `maxSegments` moves, the newest ones. The market scan and a pattern as a selection condition
// differ in both.
struct PatternTolerance {
    float flatBody;
    int maxSegments;
};

int16_t ClassifyDirection(DayBars bars, int i, const PatternTolerance& tolerance);
int16_t ClassifyBodySize(DayBars bars, int i);
int16_t ClassifyCandle(DayBars bars, int i);
// A shape with a shadow above and one below.
bool HasBothShadows(DayBars bars, int i);

constexpr int kPairTypeCount = 38;
// `type` when bars i-1 and i (for 35 and 36 also i-2) form that pair, else 0. Types 14, 17, 20, 27 and 34 stand for
// any of their members. No pair of bars is of type 37.
int16_t MatchPair(DayBars bars, int i, int type, const PatternTolerance& tolerance);

// Looks at the bars from `from` back over `window`, never at bar 0, for `need` matches, one after another when
// `consecutive`. The newest bar of the first such run, or the newest match when not consecutive; -1 for none. A wanted
// kind of 0 is any.
int FindCandleRun(DayBars bars, int window, int from, int direction, int body, int shape, int need, bool consecutive,
                  const PatternTolerance& tolerance);
int FindPairRun(DayBars bars, int window, int from, int type, int need, bool consecutive,
                const PatternTolerance& tolerance);

// Where a security stands in its trend, from the turns that the indicator ZXNH marks.
struct TrendFacts {
    int barCount = 0;
    int segments = 0;               // K, the moves between turns, at most the tolerance's
    double slope = 0;               // S, of the newest move
    double deviation = 0;           // D, of the newest move
    int newestLength = 0;           // L0, in bars
    std::optional<double> position; // P, the mean of the 5 newest closes within the range of all; none when flat
};

// Nothing for fewer than 30 bars or when the calculator has no ZXNH. Loads the bars into the calculator.
std::optional<TrendFacts> AnalyseTrend(CalcInterface& calculator, const stock_code_record& record, DayBars bars,
                                       const PatternTolerance& tolerance);

constexpr int kTrendConditionCount = 34;
// Conditions 15 to 26 have no test and never hold; those on the position do not hold without one.
bool HoldsTrendCondition(const TrendFacts& facts, int condition);
// Both at once, for a single condition.
bool TestTrendCondition(CalcInterface& calculator, const stock_code_record& record, DayBars bars, int condition,
                        const PatternTolerance& tolerance);
