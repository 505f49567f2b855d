#include "trading/pages/page_host.h"

#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/trade_session.h"

QWidget* MainTradeWindow()
{
    return g_pageHost ? g_pageHost->Widget() : nullptr;
}

CTradeView* CurrentPage()
{
    return g_pageHost ? g_pageHost->CurrentPage() : nullptr;
}

QString CurrentPageTitle()
{
    return g_pageHost ? g_pageHost->PageTitle() : QString();
}

void OpenPage(PageId id, const QString& title, const order_input& input)
{
    if (g_pageHost)
        g_pageHost->OpenPage(id, title, input);
}

void ShowBuyPage(const order_input& input)
{
    OpenPage(PageId::Buy, "买入", input);
}

void ShowSellPage(const order_input& input)
{
    OpenPage(PageId::Sell, "卖出", input);
}

void RestartIdleTimers()
{
    if (g_pageHost)
        g_pageHost->RestartIdleTimers();
}

void ExitTrading()
{
    g_exitedFlag = true;
    if (g_pageHost)
        g_pageHost->LeaveTrading();
    CloseAllSessions();
    NotifyHost(HOST_TRADING_EXITED);
    NotifyHostHidden();
    NotifyHost(HOST_TRADING_LOCKED);
}
