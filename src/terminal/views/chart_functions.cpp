#include "terminal/views/chart_functions.h"

#include "terminal/units/unit.h"
#include "terminal/workspace/navigation.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

struct FunctionRange {
    int first;
    int count;

    constexpr bool Holds(int function) const { return function >= first && function < first + count; }
};

constexpr FunctionRange kOftenUsedIndicators{301, 22};
constexpr FunctionRange kIndicators{30000, 9000};
constexpr FunctionRange kChartTypes{39800, 6};
constexpr FunctionRange kSpecialCharts{50000, 8};

} // namespace

bool IsKLineFunction(int function)
{
    return IsPeriodFunction(function) || kOftenUsedIndicators.Holds(function) || kIndicators.Holds(function) ||
           kChartTypes.Holds(function) || kSpecialCharts.Holds(function);
}

void RunKLineFunction(CUnit& unit, int function)
{
    if (unit.Type() != UnitType::FXT_UNIT)
        return;
    if (function == kFunctionNextPeriod)
        PressKey(unit, Qt::Key_F8);
    else if (kIndicators.Holds(function))
        SendMsg(&unit, UM_KLINE_TAB_INDEX, function - kIndicators.first);
    else if (kSpecialCharts.Holds(function))
        SendMsg(&unit, UM_KLINE_TAB_SPECIAL, function - kSpecialCharts.first);
    else if (const Command* command = g_commands.Find({FunctionGroup::Analysis, function}))
        g_commands.Run(command->id, &unit);
}

void PressKey(CUnit& unit, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&unit, &press);
}
