#include "terminal/app/trading/trading_binding.h"

#include "terminal/app/app_commands.h"
#include "terminal/app/trading/quick_order.h"
#include "terminal/app/trading/trading_bar.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/launching.h"
#include "terminal/workspace/view_registry.h"

#include <QDir>

namespace {

using enum CTradingBar::Side;
using enum CTradingBar::OrderIn;

void AddTradeCommand(CommandRegistry& commands, CommandAction action)
{
    commands.Add({.id = CMD_TRADE,
                  .text = "交易委托",
                  .key = Qt::Key_F12,
                  .icon = "trade",
                  .functions = {{FunctionGroup::Frame, 1000}},
                  .action = std::move(action)});
}

void StartTradingProgram(uint32_t endpoint)
{
    const QString name = g_connectConfig.wtPath.isEmpty() ? "ordex.exe" : g_connectConfig.wtPath;
    const QString path = QDir(g_homeDir).filePath(QString(name).replace('\\', '/'));
    if (!LaunchOrderProgram(path, endpoint))
        ShowMessageBox("不能启动交易程序:\n" + name, PromptIcon::Error);
}

bool HasCurrentStock()
{
    return GetActiveViewStock() != kNoStock;
}

void AddOrderCommands(CommandRegistry& commands, CTradingBar& bar)
{
    constexpr struct {
        int firstId;
        const char* verb;
        CTradingBar::Side side;
        CTradingBar::OrderIn place;
    } kRuns[] = {{CMD_FIRST_FLASH_BUY, "闪电买入", Buy, PopUp},
                 {CMD_FIRST_FLASH_SELL, "闪电卖出", Sell, PopUp},
                 {CMD_FIRST_PAGE_BUY, "买入", Buy, Page},
                 {CMD_FIRST_PAGE_SELL, "卖出", Sell, Page}};
    const std::map<int, QKeySequence> keys = {{CMD_FIRST_FLASH_BUY + kBestAskLevel, QKeySequence("Ctrl+Shift+B")},
                                              {CMD_FIRST_FLASH_SELL + kBestBidLevel, QKeySequence("Ctrl+Shift+S")}};
    for (const auto& run : kRuns) {
        for (int level = 0; level < kPriceLevelCount; ++level) {
            const int id = run.firstId + level;
            const auto order = [&bar, run, level] { bar.Order(GetActiveViewStock(), run.side, level, run.place); };
            commands.Add({.id = id,
                          .text = "按" + PriceLevelName(level) + run.verb,
                          .key = keys.contains(id) ? keys.at(id) : QKeySequence(),
                          .action = {order, HasCurrentStock}});
        }
    }
    commands.Add({.id = CMD_ORDER_STOCK,
                  .text = "委托当前股票",
                  .action = {[&bar] { bar.OpenBuyPage(GetActiveViewStock()); }, HasCurrentStock}});
    commands.Add({.id = CMD_CANCEL_ORDERS, .text = "撤单", .action = {[&bar] { bar.OpenCancelList(); }}});
}

// A negated stock index asks for the pop-up.
void AddOrderMessages(CTradingBar& bar)
{
    for (const auto& [message, side] : {std::pair(UM_FLASH_BUY, Buy), std::pair(UM_FLASH_SELL, Sell)})
        g_frameMessageHandlers[message] = [&bar, side = side](MsgParam level, MsgParam stock) {
            bar.Order(StockIndex(std::abs(stock)), side, int(level), stock < 0 ? PopUp : Page);
        };
    g_frameMessageHandlers[UM_ORDER_STOCK] = [&bar](MsgParam, MsgParam stock) { bar.OpenBuyPage(StockIndex(stock)); };
}

} // namespace

CTradingBar* BindTrading(CommandRegistry& commands, QMainWindow& frame, uint32_t endpoint)
{
    if (g_connectConfig.externWt) {
        AddTradeCommand(commands, {[endpoint] { StartTradingProgram(endpoint); }});
        return nullptr;
    }
    auto* bar = new CTradingBar(frame);
    AddTradeCommand(commands, {.run = [bar] { bar->Toggle(); }, .checked = [bar] { return !bar->isHidden(); }});
    AddOrderCommands(commands, *bar);
    AddOrderMessages(*bar);
    return bar;
}
