#include "terminal/core/formula/calculator.h"

#include "terminal/core/common/directories.h"
#include "terminal/core/formula/calc_bridge.h"
#include "terminal/core/formula/indicator_titles.h"

bool InitFormulaCalculator()
{
    g_listIndicators = [] {
        std::vector<IndicatorTitle> titles;
        for (const tag_INDEXINFO& indicator : g_calculator[FORMULA_INDICATOR])
            titles.push_back({indicator.name, indicator.description});
        return titles;
    };
    g_calculator.RegisterDataIO(ServeCalcDataRequest);
    return g_calculator.Init(g_userDir);
}
