#include "terminal/tools/param_grid.h"

#include <cmath>

ParamGrid::ParamGrid(std::span<const FormulaParam> params)
{
    for (const FormulaParam& param : params.first(std::min<size_t>(params.size(), kMaxFormulaParams))) {
        size_t count = 1;
        if (param.step > 0 && param.maximum > param.minimum)
            count += size_t(std::floor((double(param.maximum) - param.minimum) / param.step + 1e-6));
        m_axes.push_back({param.minimum, param.step, count});
    }
}

size_t ParamGrid::Count() const
{
    if (m_axes.empty())
        return 0;
    size_t count = 1;
    for (const Axis& axis : m_axes)
        count *= axis.count;
    return count;
}

ParamValues ParamGrid::ValuesOf(size_t combination) const
{
    ParamValues values = {};
    for (int i = ParamCount() - 1; i >= 0; --i) {
        const Axis& axis = m_axes[i];
        values[i] = float(double(axis.minimum) + double(combination % axis.count) * axis.step);
        combination /= axis.count;
    }
    return values;
}

void ParamGrid::Apply(tag_INDEXINFO& formula, int slot, size_t combination) const
{
    ApplyParamValues(formula, slot, ValuesOf(combination));
}

void ApplyParamValues(tag_INDEXINFO& formula, int slot, const ParamValues& values)
{
    for (size_t i = 0; i < formula.params.size() && i < values.size(); ++i)
        formula.params[i].values[slot] = values[i];
}

QString ParamValuesText(const ParamValues& values, int count, const char* separator)
{
    QString text;
    for (int i = 0; i < count && i < kMaxFormulaParams; ++i) {
        if (i > 0)
            text += separator;
        text += QString::number(int(values[i]));
    }
    return text;
}
