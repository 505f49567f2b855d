#include "terminal/core/formula/calculator.h"

#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/formula/calc_bridge.h"
#include "terminal/core/formula/indicator_titles.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"

namespace {

// The bars of indexes, bonds and the like count lots already.
float LotSizeOf(const QString& code, int market)
{
    const stock_code_record* record = g_stockTable ? g_stockTable->FindRecord(code, market) : nullptr;
    if (!record || record->volumeUnit <= 0)
        return 1;
    const bool countsShares =
        g_stockTable->IsDsRecord(record) || (!IsIndexRecord(record) && IsVolumeInLots(market, code));
    return countsShares ? record->volumeUnit : 1;
}

} // namespace

bool InitFormulaCalculator()
{
    g_listIndicators = [] {
        std::vector<IndicatorTitle> titles;
        for (const tag_INDEXINFO& indicator : g_calculator[FORMULA_INDICATOR])
            titles.push_back({indicator.name, indicator.description});
        return titles;
    };
    g_calculator.RegisterDataIO(ServeCalcDataRequest);
    g_calculator.RegisterLotSizes(LotSizeOf);
    return g_calculator.Init(g_userDir);
}

bool SaveFormulaSettings()
{
    const bool saved = g_calculator.SaveFormulas();
    if (!saved)
        ShowMessageBox("公式设置无法存盘,只在本次运行中有效!");
    return saved;
}
