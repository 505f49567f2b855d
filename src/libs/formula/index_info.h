// What the calculator tells about a formula: its names, its parameters and how its output lines are drawn.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

enum FormulaKind : uint8_t {
    FORMULA_INDICATOR = 0,
    FORMULA_CONDITION = 1,    // line 0 is 1 or 0
    FORMULA_SYSTEM = 2,       // lines 0 and 2 buy, 1 and 3 sell
    FORMULA_COLOR_KLINE = 3,  // each line marks the bars to recolour; its style is a palette index
    FORMULA_SPECIAL_LINE = 5, // painted by the chart, not computed
};
constexpr int kFormulaKindCount = 4;

// Bits of tag_INDEXINFO::style.
enum FormulaStyle : uint32_t {
    STYLE_MAIN_CHART = 0x1, // drawn over the prices
    STYLE_PRICE_LINE = 0x2,
    STYLE_WITH_CANDLES = 0x4, // the pane shows the bars too, and spans their prices
    STYLE_WITH_BARS = 0x8,    // likewise
    STYLE_PRICE_RANGE = 0x10, // the pane spans the prices
    STYLE_XY_LINE = 0x20,     // line 0 gives y, line 1 gives x
    STYLE_DOT_LINE = 0x40,    // line 0 as dots, coloured by their side of the close
};

// Bits of tag_INDEXINFO::status.
enum FormulaStatus : uint32_t {
    STATUS_BUILT_IN = 0x1,
    STATUS_DISABLED = 0x10,
    STATUS_DELETED = 0x20,
    STATUS_NOT_COMPILED = 0x40,
};

enum LineStyle : int32_t {
    LINE_PLAIN = 0, // by the DrawCode of its output
    LINE_VOLUME_STICKS = 1,
    LINE_COLOR_STICKS = 2,
    LINE_STICKS = 4,
    LINE_WITH_STICKS = 5,
    LINE_DOTS = 6,
    LINE_CROSSES = 7,
    LINE_CIRCLES = 8,
    LINE_HIDDEN = 255,
};

// A parameter has a value for each of these, in the order of the period lists.
constexpr int kPeriodSlotCount = 12;
constexpr int kDaySlot = 5;
constexpr const char* kPeriodSlotNames[kPeriodSlotCount] = {"1分钟", "5分钟", "15分钟", "30分钟", "60分钟", "日线",
                                                            "周线",  "月线",  "多分钟", "多日线", "季线",   "年线"};
constexpr int kPeriodCodeOfSlot[kPeriodSlotCount] = {7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11};

// The day's slot for a code that is no period.
constexpr int PeriodSlotOf(int periodCode)
{
    for (int slot = 0; slot < kPeriodSlotCount; ++slot) {
        if (kPeriodCodeOfSlot[slot] == periodCode)
            return slot;
    }
    return kDaySlot;
}

constexpr int kMaxFormulaParams = 6;
constexpr int kMaxFormulaLines = 16;
using ParamValues = std::array<float, kMaxFormulaParams>;

struct FormulaParam {
    QString name;
    float minimum = 0, maximum = 0, step = 1, defaultValue = 0;
    std::array<float, kPeriodSlotCount> values = {};
};

struct FormulaLine {
    static constexpr uint32_t kDefaultColor = 0xFFFFFFFF;

    QString name;
    int32_t style = LINE_PLAIN;
    uint32_t color = kDefaultColor; // 0x00BBGGRR
    int32_t width = 1;

    bool HasOwnColor() const { return color <= 0xFFFFFF && width >= 1; }
};

struct tag_INDEXINFO {
    int index = 0; // its position among the formulas of its kind
    FormulaKind kind = FORMULA_INDICATOR;
    QString name;
    QString description;
    int group = 0;
    uint32_t style = 0;
    std::vector<FormulaParam> params;
    std::vector<FormulaLine> lines;
    std::vector<float> axisValues;      // at most 7, ascending; when given, the pane's axis shows just these
    std::vector<float> referenceValues; // each gets a dotted line across the pane
    QString password;                   // guards the editor; empty for none
    QString paramText;                  // a sentence with "Param#n" where each parameter belongs
    QString note;
    uint32_t status = STATUS_BUILT_IN;

    // "MACD 平滑异同平均", as lists show a formula.
    QString Title() const { return name + ' ' + description; }

    void SetValuesForAllPeriods(const ParamValues& values)
    {
        for (size_t i = 0; i < params.size(); ++i)
            params[i].values.fill(values[i]);
    }
};
