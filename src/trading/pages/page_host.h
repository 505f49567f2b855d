// How pages, pop-ups and the login reach the trading window. Each function is harmless while there is none.
//
// The current account is CurrentSession(), and its fund account that session's fundAccount: the title bar keeps both.
// It also lists the accounts by itself, from g_sessions.
#pragma once

#include "trading/pages/trade_view.h"

class PageHost : public TradeWindow {
public:
    virtual QWidget* Widget() = 0;
    virtual CTradeView* CurrentPage() const = 0;
    virtual QString PageTitle() const = 0;
    virtual void OpenPage(PageId id, const QString& title, const order_input& input) = 0;
    virtual void RestartIdleTimers() = 0;
    // Stops its timers, and drops its accounts and pages.
    virtual void LeaveTrading() = 0;

protected:
    ~PageHost() = default;
};

// Set by the trading window for as long as it exists.
inline PageHost* g_pageHost = nullptr;

// The parent of dialogs, and the receiver of UM_ORDER_ACCEPTED.
QWidget* MainTradeWindow();
CTradeView* CurrentPage();
// The name under which the current page's list is exported.
QString CurrentPageTitle();

// The caller is hidden when this returns, and is no longer the one that gets answers.
void OpenPage(PageId id, const QString& title, const order_input& input = {});
void ShowBuyPage(const order_input& input);
void ShowSellPage(const order_input& input);

// The user is still there. The window sees to this for every key and click in it and in its dialogs.
void RestartIdleTimers();

// Leaves the trading system: closes every account, drops the pages and tells the host.
void ExitTrading();
