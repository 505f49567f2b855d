// The catalogue of named K-line patterns in four groups, each with the trend condition it needs and its test, and
// the detector that applies all of them to a security's day bars.
#pragma once

#include "terminal/tools/pattern_rules.h"

#include <vector>

// The record of every catalogue table. A table ends with an entry without a name.
struct [[gnu::packed]] pattern_entry {
    GbkText<40> name;
    int16_t id;       // 4-135 a pattern, 201-216 a fundamental condition, 301-306 a technical one
    int16_t trend;    // the trend condition, 1-34; 0 in the fundamental and technical tables
    int16_t category; // 0-9 the patterns', 10 fundamental, 11 technical
};
static_assert(sizeof(pattern_entry) == 46);

enum class PatternGroup { LowEntry, HighEntry, HighExit, LowExit };
constexpr const char* kPatternGroupNames[] = {"低进定式", "高进定式", "高出定式", "低出定式"};

// In table order, with the closing entry.
const std::vector<pattern_entry>& PatternTable(PatternGroup group);
const pattern_entry* FindPattern(int id);

// The bar of the pattern's hit with `last` as the newest bar, or -1. The trend condition is not looked at.
int TestPattern(int id, DayBars bars, int last, const PatternTolerance& tolerance);

// The ids of the patterns whose trend condition holds and whose test hits, newest hit first and in catalogue order
// on one bar; empty unless the newest hit lies on `last`. Needs at least 15 bars and a last bar of 14 or later.
std::vector<int16_t> DetectPatterns(CalcInterface& calculator, const stock_code_record& record, DayBars bars, int last,
                                    const PatternTolerance& tolerance);
