#include "terminal/kline/chart/overlays.h"

#include "terminal/core/bars/local_bars.h"
#include "terminal/core/common/message_box.h"
#include "terminal/units/charts/overlay_memory.h"

namespace {

bool Shows(const KLineChart& chart, const SecurityId& security)
{
    return security == chart.series.Security() || chart.panes[0].Find({.overlay = security});
}

// Before the overlay is added: the chart is painted while the question stands, and must be whole.
bool WantsPercentages(const KLineChart& chart)
{
    return chart.axisKind == AxisKind::Percentage ||
           ShowMessageBox("是否换成百分比坐标 ?", PromptIcon::Question, PromptButtons::YesNo) == Button::Yes;
}

} // namespace

void AddChosenOverlay(KLineChart& chart, const stock_code_record& record)
{
    const SecurityId security = record.Id();
    const KLINE_PERIOD period = chart.series.Period();
    if (Shows(chart, security))
        return;
    if (GetBarFileCount(&record, period, GetPeriodMultiple(period)) < 2)
        ShowMessageBox("本地数据不全,若需要完整的叠加信息,请先用[盘后数据下载]功能补充日线数据");
    if (WantsPercentages(chart))
        chart.axisKind = AxisKind::Percentage;
    chart.panes.AddToMainPane({.overlay = security});
}

void ApplyRememberedOverlays(KLineChart& chart, bool ask)
{
    overlay_memory& memory = g_overlayMemory.kline;
    const stock_code_record* own = chart.series.Record();
    if (!own || chart.series.Mode() != ChartMode::Regular)
        return;
    std::vector<SecurityId> list = BuildOverlayList(memory, *own);
    const bool automatic = memory.IsAutomatic();
    if (chart.panes.Overlays().size() >= list.size() && (!automatic || memory.autoFor == own->Id()))
        return;

    if (ask && !list.empty() && WantsPercentages(chart))
        memory.axisKind = int(AxisKind::Percentage);
    if (automatic) {
        chart.panes.RemoveOverlays();
        memory.remembered.clear();
        memory.autoFor = chart.series.Security();
    }
    for (const SecurityId& security : list) {
        if (!Shows(chart, security) && chart.panes.Overlays().size() < kMaxOverlays) {
            chart.panes.AddToMainPane({.overlay = security});
            chart.axisKind = AxisKindOf(memory.axisKind);
        }
    }
    if (!automatic && !chart.HasOverlay())
        chart.axisKind = AxisKind::Ordinary;
}

void RememberOverlays(const KLineChart& chart)
{
    overlay_memory& memory = g_overlayMemory.kline;
    if (memory.IsAutomatic() || !chart.HasOverlay())
        return;
    memory.axisKind = int(chart.axisKind);
    memory.remembered = chart.panes.Overlays();
}
