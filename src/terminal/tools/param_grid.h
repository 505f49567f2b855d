// The combinations of a formula's parameter values that a search runs: each parameter from its minimum to its
// maximum by its step, the last parameter changing fastest.
#pragma once

#include "libs/formula/index_info.h"

#include <span>
#include <vector>

class ParamGrid {
public:
    explicit ParamGrid(std::span<const FormulaParam> params);

    int ParamCount() const { return int(m_axes.size()); }
    // The product of the parameters' value counts; 0 without parameters.
    size_t Count() const;
    // Value k of a parameter is minimum + k x step; a step of 0 or less gives the minimum alone.
    ParamValues ValuesOf(size_t combination) const;
    // The values written into the formula's slot of a period.
    void Apply(tag_INDEXINFO& formula, int slot, size_t combination) const;

private:
    struct Axis {
        float minimum, step;
        size_t count;
    };
    std::vector<Axis> m_axes;
};

// Writes the values into the formula's slot of a period.
void ApplyParamValues(tag_INDEXINFO& formula, int slot, const ParamValues& values);
// "5,10", as a result row shows a combination.
QString ParamValuesText(const ParamValues& values, int count, const char* separator = ",");
