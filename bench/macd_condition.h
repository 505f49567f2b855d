// The condition that the selection benchmarks run: MACD买入 (12, 26, 9) on 日线, as the selection dialog adds it.
#pragma once

#include "terminal/tools/condition_rules.h"

inline ConditionEvaluator MacdBuyEvaluator(CalcInterface& calculator)
{
    selection_condition macd{};
    macd.name = "MACD买入";
    macd.paramCount = 3;
    macd.values[0] = 12, macd.values[1] = 26, macd.values[2] = 9;
    macd.period = kDaySlot;
    return ConditionEvaluator(calculator, *ResolveConditions(calculator, std::vector{macd}), {});
}
