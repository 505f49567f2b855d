#include "terminal/quote_units/commands.h"

#include "terminal/quote_units/history/day_figures_unit.h"
#include "terminal/quote_units/intraday/zst_unit.h"
#include "terminal/quote_units/lists/book_list_unit.h"
#include "terminal/quote_units/lists/day_report_unit.h"
#include "terminal/quote_units/lists/minute_list_unit.h"
#include "terminal/quote_units/lists/price_table_unit.h"
#include "terminal/quote_units/lists/tick_by_tick_unit.h"
#include "terminal/quote_units/lists/tick_unit.h"
#include "terminal/quote_units/panels/depth_units.h"
#include "terminal/quote_units/panels/hq_unit.h"
#include "terminal/quote_units/rankings/deep_ranking_units.h"
#include "terminal/quote_units/rankings/zh_sort_dialog.h"
#include "terminal/quote_units/rankings/zh_sort_unit.h"

namespace {

void RegisterUnitTypes()
{
    using enum UnitType;
    RegisterUnitType<CZstUnit>(ZST_UNIT, "分时走势", ZST_BIG);
    RegisterUnitType<CHqUnit>(HQ_UNIT, "行情信息");
    RegisterUnitType<CHqUnit>(LOWHQ_UNIT, "简化行情信息");
    RegisterUnitType<CHq10Unit>(HQ10_UNIT, "十档行情");
    RegisterUnitType<CQueueUnit>(QUEUE_UNIT, "买卖队列");
    RegisterUnitType<CBTurnUnit>(BTURN_UNIT, "买家券商席位");
    RegisterUnitType<CBTurnUnit>(STURN_UNIT, "卖家券商席位");
    RegisterUnitType<CTickUnit>(TICK_UNIT, "分时成交明细", TICK_SMALL);
    RegisterUnitType<CTick2Unit>(TICK2_UNIT, "逐笔成交明细", TICK_SMALL);
    RegisterUnitType<CFjbUnit>(FJB_UNIT, "分价表", FJB_SMALL);
    RegisterUnitType<CFsbUnit>(FSB_UNIT, "分钟成交", FSB_SMALL);
    RegisterUnitType<CMmpUnit>(MMP_UNIT, "详细买卖盘", MMP_SMALL);
    RegisterUnitType<CKListUnit>(KLIST_UNIT, "日线报表");
    RegisterUnitType<CZhSortUnit>(ZHSORT_UNIT, "综合排名");
    RegisterUnitType<CSCancelUnit>(SCANCEL_UNIT, "单笔撤单排名");
    RegisterUnitType<CTCancelUnit>(TCANCEL_UNIT, "累计撤单排名");
    RegisterUnitType<CWtRankUnit>(WTRANK_UNIT, "委托排名");
    RegisterUnitType<CHycjUnit>(HYCJ_UNIT, "行业成交额排名");
    RegisterUnitType<CHiskUnit>(HISK_UNIT, {});
}

} // namespace

void RegisterQuoteUnitCommands(CommandRegistry& commands)
{
    RegisterUnitTypes();
    RegisterChartCommands(commands);
    RegisterRankingCommands(commands);
    RegisterIntradayCommands(commands);
}
