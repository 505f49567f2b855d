// The result of a formula: one CalcLine for each of its lines.
#pragma once

#include "libs/formula/calc_data.h"

#include <vector>

// What a plain line draws, and so what its series mean.
enum class DrawCode {
    Line = 0,      // the values
    KLine = 1,     // high, open, low, close
    StickBars = 2, // condition, price 1, price 2, width, fill (0 solid, -1 dotted, else hollow)
    Icons = 3,     // condition, price, icon number
    Texts = 4,     // condition, price, record number in PriText.dat
};

struct CalcLine {
    DrawCode code = DrawCode::Line;
    // As many as the code takes. Each has one value a bar, kCalcNoFloat where there is none.
    std::vector<std::vector<float>> series;

    // kCalcNoFloat outside the series or the bars.
    float At(int bar, size_t number = 0) const
    {
        return number < series.size() && size_t(bar) < series[number].size() ? series[number][bar] : kCalcNoFloat;
    }
};

using CalcOutput = std::vector<CalcLine>;

// In the user directory: the texts of DrawCode::Texts, one GBK record each.
constexpr char kFormulaTextFile[] = "PriText.dat";
using formula_text_record = GbkText<64>;
