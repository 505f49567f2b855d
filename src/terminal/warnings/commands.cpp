#include "terminal/warnings/commands.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/warnings/engine/alert_options.h"
#include "terminal/warnings/engine/warning_engine.h"
#include "terminal/warnings/lists/signal_unit.h"
#include "terminal/warnings/lists/warning_window.h"
#include "terminal/warnings/pages/condition_dialogs.h"
#include "terminal/warnings/pages/condition_pages.h"
#include "terminal/warnings/pages/option_pages.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>

namespace {

constexpr char kAskForRadar[] = "市场雷达还没有打开,您是否想打开?";
constexpr char kAskForConditions[] = "条件预警还没有打开,您是否想打开?";

void RestartScan()
{
    if (g_warningEngine)
        g_warningEngine->RestartScan();
}

void OfferToSwitchOn(bool& isOn, const char* question)
{
    if (!isOn && g_isOnline)
        isOn = ShowMessageBox(question, PromptIcon::Question, PromptButtons::YesNo) == Button::Yes;
    RestartScan();
}

CommandAction SwitchAction(bool& isOn)
{
    return {.run =
                [&isOn] {
                    isOn = !isOn;
                    RestartScan();
                },
            .checked = [&isOn] { return isOn; }};
}

CommandAction ListAction(WarningKind kind, bool& isOn, const char* question)
{
    return {[=, &isOn] {
        OfferToSwitchOn(isOn, question);
        CWarnGPDlg::Show(kind, true);
    }};
}

void ShowServerLists(bool activate)
{
    CWarnGPDlg::Show(WarningKind::ServerOwnStocks, activate);
    CWarnGPDlg::Show(WarningKind::Server, activate);
}

void EditRadar()
{
    if (!RunOptionSheet("市场雷达设置", {new COtherWarnPage, new CWarnInfoPage}))
        return;
    g_radarUnitCount > 0 ? RestartScan() : OfferToSwitchOn(g_settings.warnSwitch, kAskForRadar);
}

void EditConditions()
{
    if (!RunOptionSheet("条件预警设置",
                        {new CPriceWarnPage, new CFormulaWarnPage, new COtherWarn2Page(WarningKind::Condition)}))
        return;
    if (g_priceWarnList.empty())
        ShowMessageBox("您没有指定股票,条件预警将不会生效!");
    else
        OfferToSwitchOn(g_settings.tjWarnSwitch, kAskForConditions);
}

void EditServerConditions()
{
    if (RunOptionSheet("服务器预警设置", {new CSrvWarnCheckPage, new COtherWarn2Page(WarningKind::Server)}))
        emit g_signalLog.Changed();
}

void EditPriceOfCurrentStock()
{
    const StockIndex stock = GetActiveViewStock();
    const bool isNew = FindStockWarnEntry(stock) < 0;
    if (!g_isOnline || !AddPriceWarning(stock)) {
        ShowMessageBox(g_isOnline ? "条件预警的股票太多,不能再加入!" : "没有连接行情,不能使用此功能!");
        return;
    }
    const int position = FindStockWarnEntry(stock);
    CPriceWarnDlg dialog(*g_stockTable->GetRecord(stock), g_priceWarnList[position], CPriceWarnDlg::Caller::Chart,
                         g_mainWindow);
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        g_priceWarnList[position] = dialog.Entry();
        OfferToSwitchOn(g_settings.tjWarnSwitch, kAskForConditions);
    } else if (isNew || result == CPriceWarnDlg::kDeleteRequested) {
        g_priceWarnList.erase(g_priceWarnList.begin() + position);
    }
    if (result == CPriceWarnDlg::kAllSettings)
        EditConditions();
    // The intraday chart draws the two prices.
    if (CTerminalView* view = g_viewRegistry.ActiveView())
        SendMsg(view, UM_REPAINT_UNITS);
}

void CallTheUser(WarningKind kind)
{
    if (kind == WarningKind::Radar && !g_settings.warnSwitch)
        return;                         // it scans only for a unit
    constexpr int kFlashTime = 7 * 100; // seven flashes of a tenth of a second
    const AlertOptions options = AlertOptions::Of(kind);
    options.PlaySound();
    if (options.popUp) {
        if (kind == WarningKind::Condition)
            g_mainWindow->setWindowState(g_mainWindow->windowState() & ~Qt::WindowMinimized);
        kind == WarningKind::Server ? ShowServerLists(false) : CWarnGPDlg::Show(kind, false);
    }
    if (FlashesCaption(kind, options.popUp, CWarnGPDlg::IsShown(kind), QApplication::activeWindow() != nullptr))
        QApplication::alert(g_mainWindow, kFlashTime);
}

void StartEngine(QWidget* frame)
{
    // An additional market's list may only be switched off for now, so its entries stay.
    std::erase_if(g_priceWarnList, [](const price_warn_entry& entry) {
        return IsMainMarket(entry.market) && !g_stockTable->FindRecord(entry.code.Text(), entry.market);
    });
    CWarningEngine* engine = g_warningEngine = new CWarningEngine(frame);
    const FrameEvents* events = &FrameEvents::Instance();
    QObject::connect(events, &FrameEvents::KeepAliveAnswered, engine, &CWarningEngine::OnServerAnnounced);
    QObject::connect(events, &FrameEvents::MarketDataReloaded, engine, &CWarningEngine::OnMarketDataReloaded);
    QObject::connect(&g_signalLog, &SignalLog::Alert, engine, CallTheUser);
}

} // namespace

void RegisterWarningCommands(CommandRegistry& commands)
{
    RegisterUnitType<CSignalUnit>(UnitType::RADAR_UNIT, "市场雷达");
    RegisterUnitType<CSignalUnit>(UnitType::RMWARN_UNIT, "服务器预警");
    QObject::connect(&FrameEvents::Instance(), &FrameEvents::Opened, StartEngine);

    const auto typed = [](int code) { return std::vector<FunctionCode>{{FunctionGroup::Frame, code}}; };
    commands.Add({.id = CMD_RADAR_SWITCH, .text = "市场雷达开关", .action = SwitchAction(g_settings.warnSwitch)});
    commands.Add({.id = CMD_RADAR_SETTINGS, .text = "市场雷达设置", .functions = typed(910), .action = {EditRadar}});
    commands.Add({.id = CMD_RADAR_LIST,
                  .text = "市场雷达列表",
                  .icon = "radar",
                  .functions = typed(911),
                  .action = ListAction(WarningKind::Radar, g_settings.warnSwitch, kAskForRadar)});

    commands.Add({.id = CMD_WARN_SWITCH, .text = "条件预警开关", .action = SwitchAction(g_settings.tjWarnSwitch)});
    commands.Add(
        {.id = CMD_WARN_SETTINGS, .text = "条件预警设置", .functions = typed(918), .action = {EditConditions}});
    commands.Add({.id = CMD_WARN_LIST,
                  .text = "条件预警列表",
                  .icon = "warning",
                  .functions = typed(919),
                  .action = ListAction(WarningKind::Condition, g_settings.tjWarnSwitch, kAskForConditions)});
    commands.Add({.id = CMD_PRICE_WARNING,
                  .text = "设置价位预警",
                  .key = Qt::CTRL | Qt::Key_Y,
                  .action = {EditPriceOfCurrentStock, [] { return GetActiveViewStock() != kNoStock; }}});

    commands.Add({.id = CMD_SERVER_WARN_SETTINGS, .text = "服务器预警设置", .action = {EditServerConditions}});
    commands.Add({.id = CMD_SERVER_WARN_LIST, .text = "服务器智能预警", .action = {[] { ShowServerLists(true); }}});
}
