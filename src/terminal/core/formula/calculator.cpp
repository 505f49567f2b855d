#include "terminal/core/formula/calculator.h"

#include "terminal/core/common/directories.h"
#include "terminal/core/formula/calc_bridge.h"

bool InitFormulaCalculator()
{
    g_calculator.RegisterDataIO(ServeCalcDataRequest);
    return g_calculator.Init(g_userDir);
}
