#include "trading/session/host_link.h"

#include "platform/desktop.h"
#include "platform/endpoint.h"
#include "platform/format.h"
#include "trading/session/environment.h"
#include "trading/session/message_box.h"
#include "trading/session/messages.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

int NotifyHost(host_event event, const host_event_arguments& arguments)
{
    if (!g_hostEventFn)
        return 0;
    const QByteArray code = ToGbk(arguments.code);
    const QByteArray text = ToGbk(arguments.text);
    const auto orNull = [](const QByteArray& bytes) { return bytes.isEmpty() ? nullptr : bytes.constData(); };
    return g_hostEventFn(orNull(code), arguments.market, orNull(text), int(text.size()), event, 0, arguments.extra);
}

bool CheckWebAddress(const QString& address)
{
    if (IsWebAddress(address))
        return true;
    TradeMessageBox("该功能的网址无效,无法打开!", PromptIcon::Warning);
    return false;
}

void OpenAddressInHost(const QString& address)
{
    if (!CheckWebAddress(address))
        return;
    if (g_hostEventFn)
        NotifyHost(HOST_OPEN_URL, {.text = address});
    else if (!OpenWebAddress(address))
        TradeMessageBox(Format("没有打开网页 %s:系统没有可用的浏览器.", address), PromptIcon::Warning);
}

void ShowCodeInHost(QWidget* page, int market, const QString& code)
{
    if (!g_shellMode && g_hostEventFn) {
        NotifyHost(HOST_SHOW_SECURITY, {.code = code, .market = market, .extra = reinterpret_cast<intptr_t>(page)});
    } else if (g_tradeSettings.linkToQuotes) {
        const char* marketDigit = market == kShenzhen ? "6" : market == kShanghai ? "7" : "8";
        Endpoint::Broadcast(kShowStockMessage, ParseInt(QString(marketDigit + code)));
    }
}

void NotifyHostNoConnection()
{
    if (std::ranges::none_of(g_sessions, &CTradeSession::IsConnected))
        NotifyHost(HOST_TRADING_LOCKED);
}

void NotifyHostHidden()
{
    NotifyHost(HOST_TRADING_HIDDEN);
    g_tradingShown = false;
}

void NotifyHostOrderAccepted(const QString& code, int market)
{
    const host_event_arguments security{.code = code, .market = market};
    if (NotifyHost(HOST_ORDER_ACCEPTED, security) == 0)
        NotifyHost(HOST_ORDER_NOT_HANDLED, security);
}
