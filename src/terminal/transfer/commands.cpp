#include "terminal/transfer/commands.h"

#include "terminal/core/bars/completeness.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/transfer/download_dialog.h"
#include "terminal/transfer/export_dialogs.h"
#include "terminal/transfer/package_update.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/group_data.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

namespace {

void Download(CDataDownloadDlg::Mode mode)
{
    if (g_isOnline)
        CDataDownloadDlg(mode, g_mainWindow).exec();
    else
        ShowMessageBox("请先连接到行情主站!");
}

void UpdatePackages()
{
    const bool byTheUser = !g_updateAskedByGroups;
    if (UpdateDataPackage(DataPackage::StockGroups, g_mainWindow) && byTheUser &&
        UpdateDataPackage(DataPackage::ShareReform, g_mainWindow))
        ShowMessageBox("数据已是最新.", PromptIcon::Information);
}

void ExportActiveView()
{
    const ListWindow* list = ActiveListWindow();
    if (!list) {
        const stock_code_record* record = g_stockTable->GetRecord(GetActiveViewStock());
        return ExportWindow(*g_viewRegistry.ActiveView(), record ? record->Code() : "T1");
    }
    const auto title = list->OfferExport();
    const auto request =
        title ? CDataExportDlg::Ask(*title, CDataExportDlg::Subject::Report, g_mainWindow) : std::nullopt;
    if (request && ActiveListWindow())
        ActiveListWindow()->Export(*request);
}

} // namespace

void RegisterTransferCommands(CommandRegistry& commands)
{
    using enum CDataDownloadDlg::Mode;
    g_runDayDataDownload = [] { Download(Closing); };
    QObject::connect(&FrameEvents::Instance(), &FrameEvents::MarketDataReloaded, [] { g_packagesUpdated = false; });

    commands.Add({.id = CMD_DOWNLOAD_DATA,
                  .text = "盘后数据下载",
                  .icon = "download",
                  .functions = {{FunctionGroup::Frame, 933}},
                  .action = {[] { Download(Ordinary); }}});
    commands.Add({.id = CMD_UPDATE_PACKAGES,
                  .text = "更新数据",
                  .action = {UpdatePackages, [] { return g_isOnline && !g_connectConfig.littleFluxVersion; }}});
    commands.Add({.id = CMD_EXPORT_DATA,
                  .text = "数据导出",
                  .icon = "export",
                  .functions = {{FunctionGroup::Frame, 920}},
                  .action = {ExportActiveView, [] { return g_viewRegistry.ActiveView() != nullptr; }}});
}
