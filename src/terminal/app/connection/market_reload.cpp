#include "terminal/app/connection/market_reload.h"

#include "terminal/app/trading/trading_bar.h"
#include "terminal/core/caches/mine_titles.h"
#include "terminal/core/common/message_box.h"
#include "terminal/quote_session/startup.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>
#include <QDialog>

void ClosePopups()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const bool blocks = window->isModal() || window->windowType() == Qt::Popup;
        if (blocks && window->isVisible() && !CTradingBar::Owns(window))
            window->close();
    }
}

void ReloadViews()
{
    std::ranges::for_each(g_viewRegistry.Views(), &CTerminalView::ReloadView);
    emit FrameEvents::Instance().MarketDataReloaded();
}

void ReloadMarketData()
{
    // Until they are reloaded the views point into the old table, and loading may show a message.
    g_mainWindow->setUpdatesEnabled(false);
    ClearQuoteCaches();
    const bool loaded = LoadMarketData();
    ReloadViews();
    g_mainWindow->setUpdatesEnabled(true);
    if (!loaded) {
        ShowMessageBox("数据初始化错误，程序退出!", PromptIcon::Error);
        CloseWithoutAsking();
    }
}
