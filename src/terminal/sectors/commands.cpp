#include "terminal/sectors/commands.h"

#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/name_index.h"
#include "terminal/sectors/batch_dialogs.h"
#include "terminal/sectors/sector_page.h"
#include "terminal/sectors/set_operations.h"
#include "terminal/sectors/stock_sectors.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/list_window.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>
#include <QClipboard>

namespace {

bool clipboardMonitorOn = false;

void OfferCopiedStocks()
{
    if (!clipboardMonitorOn || QApplication::activeModalWidget())
        return;
    if (const StockList stocks = g_stockNameIndex.FindInText(QApplication::clipboard()->text()); !stocks.empty())
        CBatchOperateDlg(stocks).exec();
}

void OperateOnScreenStocks()
{
    const ListWindow& list = *ActiveListWindow();
    const ListId shown = list.GetListType();
    CBatchOperateDlg(list.GetScreenStocks(), BlockId::OfRange(shown.argument, shown.kind), g_mainWindow).exec();
}

CommandAction OnCurrentStock(void (*action)(StockIndex))
{
    return {[action] { action(GetActiveViewStock()); }, [] { return GetActiveViewStock() != kNoStock; }};
}

void ShowSectorsOf(StockIndex stock)
{
    ShowToolWindow<CStockSectorsDlg>()->ShowStock(stock);
}

} // namespace

void RegisterSectorCommands(CommandRegistry& commands)
{
    g_optionPages.emplace_back([] { return new CBlockPage; });
    g_frameMessageHandlers[UM_SHOW_STOCK_BLOCKS] = [](MsgParam stock, MsgParam) { ShowSectorsOf(StockIndex(stock)); };
    QObject::connect(&FrameEvents::Instance(), &FrameEvents::Opened, [](QWidget* frame) {
        QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, frame, OfferCopiedStocks,
                         Qt::QueuedConnection);
    });

    commands.Add({.id = CMD_ADD_TO_SECTOR,
                  .text = "加入到板块",
                  .key = Qt::CTRL | Qt::Key_Z,
                  .icon = "add_to_sector",
                  .action = OnCurrentStock([](StockIndex stock) { ShowAddToBlockDialog({stock}, g_mainWindow); })});
    commands.Add({.id = CMD_REMOVE_FROM_SECTOR,
                  .text = "从板块中删除",
                  .key = Qt::ALT | Qt::Key_D,
                  .action = OnCurrentStock([](StockIndex stock) { ShowStockBlocksDialog(stock, g_mainWindow); })});
    commands.Add({.id = CMD_STOCK_SECTORS,
                  .text = "所属板块",
                  .key = Qt::CTRL | Qt::Key_R,
                  .action = OnCurrentStock(ShowSectorsOf)});
    commands.Add({.id = CMD_BATCH_OPERATIONS, .text = "批量操作", .action = {OperateOnScreenStocks, [] {
                                                                                 return ActiveListWindow() != nullptr;
                                                                             }}});
    commands.Add({.id = CMD_EDIT_SECTORS,
                  .text = "设置用户板块",
                  .functions = {{FunctionGroup::Frame, 931}},
                  .action = {[] { RunSystemOptions(CBlockPage::kName); }}});
    commands.Add({.id = CMD_SET_OPERATIONS,
                  .text = "股票组合计算",
                  .functions = {{FunctionGroup::Frame, 913}},
                  .action = {[] { ShowToolWindow<CStockSetOpDlg>(); }}});
    commands.Add({.id = CMD_MANAGE_MARKS, .text = "标记管理", .action = {[] { CMarkManageDlg(g_mainWindow).exec(); }}});
    commands.Add({.id = CMD_CLIPBOARD_MONITOR,
                  .text = "监控剪贴板",
                  .action = {.run = [] { clipboardMonitorOn = !clipboardMonitorOn; },
                             .checked = [] { return clipboardMonitorOn; }}});
}
