#include "terminal/units/charts/chart_unit.h"

#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/pickers/select_stock_dialog.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/units/unit_table.h"
#include "terminal/workspace/command_ids.h"

namespace {

QRect SideColumnButton(int chartRight)
{
    return {chartRight - 12, 3, 10, 10};
}

} // namespace

void RegisterChartCommands(CommandRegistry& commands)
{
    if (commands.Find(CMD_ADD_OVERLAY))
        return;
    commands.Add({.id = CMD_ADD_OVERLAY, .text = "叠加股票", .icon = "overlay"});
    commands.Add({.id = CMD_INFO_MINES, .text = "信息地雷", .functions = {{FunctionGroup::Analysis, 16}}});
    commands.Add({.id = CMD_DIARY, .text = "投资日记", .functions = {{FunctionGroup::Analysis, 19}}});
    commands.Add({.id = CMD_REMOVE_OVERLAYS, .text = "删除所有叠加", .key = QKeySequence("Ctrl+G")});
    commands.Add({.id = CMD_AUTO_OVERLAY_INDEX, .text = "自动叠加对应大盘"});
    commands.Add({.id = CMD_AUTO_OVERLAY_UNDERLYING, .text = "自动叠加权证的正股"});
    commands.Add({.id = CMD_RANGE_STATISTICS, .text = "区间统计", .icon = "statistics"});
}

CChartUnit::CChartUnit(const new_unit_info& info, overlay_memory& memory) : CUnit(info), m_memory(memory)
{
    Bind(CMD_ADD_OVERLAY, {[this] { OfferOverlay(); }, [this] { return Record() != nullptr; }});
    Bind(CMD_INFO_MINES, {[this] { SendMsg(this, UM_INFO_MINE); }});
    Bind(CMD_REMOVE_OVERLAYS, {[this] { ForgetOverlays(); }});
    BindAutoOption(CMD_AUTO_OVERLAY_INDEX, memory.autoIndex);
    BindAutoOption(CMD_AUTO_OVERLAY_UNDERLYING, memory.autoUnderlying);
}

void CChartUnit::BindAutoOption(int command, bool& option)
{
    const auto toggle = [this, &option] {
        option = !option;
        m_memory.autoFor = {};
        SendMsg(this, m_memory.IsAutomatic() ? UM_AUTO_OVERLAY : UM_REMOVE_OVERLAYS);
    };
    Bind(command, {toggle, {}, [&option] { return option; }});
}

MsgResult CChartUnit::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_ADD_OVERLAY: OfferOverlay(); return 1;
    case UM_REMOVE_OVERLAYS: ForgetOverlays(); return 1;
    case UM_AUTO_OVERLAY: ApplyAutoOverlays(); return 1;
    default: return CUnit::ProcessMsg(message, wParam, lParam);
    }
}

void CChartUnit::OfferOverlay()
{
    if (m_memory.IsAutomatic()) {
        if (ShowMessageBox("是否删除自动叠加的股票?", PromptIcon::Question, PromptButtons::YesNo) != Button::Yes)
            return;
        ForgetOverlays();
    }
    if (GetOverlayCount() >= kMaxOverlays)
        ShowMessageBox("最多只能叠加三只品种!");
    else
        AddOverlay();
}

void CChartUnit::ForgetOverlays()
{
    m_memory.Forget();
    RemoveOverlays();
}

const stock_code_record* CChartUnit::ChooseOverlayStock()
{
    const StockChoice choice{.purpose = StockChoice::Overlay,
                             .single = true,
                             .current = Record(),
                             .preselectedMarket = GetRecordMarket(Record())};
    CSelectStockDlg dialog(choice, window());
    return dialog.exec() == QDialog::Accepted ? g_stockTable->GetRecord(dialog.Stocks().front()) : nullptr;
}

void CChartUnit::DrawSideColumnButton(Canvas& canvas, int chartRight) const
{
    if (Table().HostKind() != UnitHostKind::Combination)
        return;
    const QRect button = SideColumnButton(chartRight);
    canvas.SelectPen(KitPen::Axis);
    if (width() < Table().Host()->width()) {
        canvas.DrawRect(button);
        canvas.DrawLine(button.right() - 3, button.top(), button.right() - 3, button.bottom());
    } else {
        canvas.DrawRect(button.adjusted(2, 0, 0, -2));
        canvas.FillBar(button.adjusted(0, 2, -2, 0), KitFill::Background);
        canvas.DrawRect(button.adjusted(0, 2, -2, 0));
    }
}

bool CChartUnit::PressSideColumnButton(QPoint point, int chartRight) const
{
    const bool pressed = Table().HostKind() == UnitHostKind::Combination &&
                         SideColumnButton(chartRight).adjusted(-3, -4, 3, 4).contains(point);
    if (pressed)
        g_commands.Post(CMD_TOGGLE_SIDE_COLUMN);
    return pressed;
}
