// The exports that place and feed the trading window, and those that tell the host about the accounts.

#include "libs/skin/soft_keyboard.h"
#include "platform/format.h"
#include "trading/exports/qx.h"
#include "trading/login/accounts/saved_accounts.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/settings/host_list.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/window/trade_main_dlg.h"

namespace {

constexpr int kShrinkHeight = 20;
constexpr int kMaxCustomerLineWidth = 62;

void CopyText(char* buffer, size_t size, const QString& text)
{
    if (buffer)
        qstrcpy(buffer, ToGbk(LeftGbk(text, int(size) - 1)).constData());
}

QString TextOf(const char* text)
{
    return text ? FromGbk(text) : QString();
}

// After another QX_Login the window is still there, and takes up the new account.
CTradeMainDlg* EnteredWindow()
{
    if (CTradeMainDlg* window = CTradeMainDlg::Instance())
        window->EnterTrading();
    return CTradeMainDlg::Instance();
}

QString CustomerLine()
{
    QString line = LoadLastSelections().protect ? QString() : CurrentSession().customerName;
    if (g_serverOptions.autoClose && g_serverOptions.autoCloseMinutes > 0)
        line += Format("  提示:如果%d分钟无操作,本软件将自动退出.", g_serverOptions.autoCloseMinutes);
    return LeftGbk(line, kMaxCustomerLineWidth);
}

// Null when the order may go on.
const char* RefusalOfLevin(short type)
{
    if (CurrentSession().security.IsRestricted())
        return "您尚未申请安全服务,还不能进行闪电委托!";
    // An account whose line is down is still logged in: the pop-up's requests make the line again, and an order that
    // cannot go out meanwhile says why.
    if (!MainSession().IsInUse())
        return "您尚未登录交易系统,还不能进行闪电委托!";
    if (IsRequestBusy())
        return "交易系统正在处理尚未完成的请求,请稍候进行闪电交易!";
    if (g_tradingLocked && type >= QX_BUY_PAGE && type <= QX_CANCEL_LIST)
        return "交易系统已经锁定,请解锁后继续交易!";
    return nullptr;
}

} // namespace

int QX_CreateAll(QWidget* hostWindow, unsigned hostCloseMsg)
{
    if (hostWindow && !EnteredWindow())
        new CTradeMainDlg(hostWindow, int(hostCloseMsg));
    return 1;
}

void QX_ArrangeWnd(int shrink)
{
    CTradeMainDlg* window = EnteredWindow();
    if (!window)
        return;
    const QRect area = window->parentWidget()->rect().adjusted(0, 0, 0, shrink == 1 ? -kShrinkHeight : 0);
    if (area.width() <= 0 && !g_shellMode)
        return;
    window->setGeometry(area);
    window->show();
    window->RestoreFocus();
    g_tradingShown = true;
}

int QX_PreTransMsg(const qx_message* message)
{
    CTradeMainDlg* window = CTradeMainDlg::Instance();
    return window && message && message->receiver && message->event &&
           window->PreTranslateMessage(*message->receiver, *message->event);
}

void QX_BeforeHideWT()
{
    SoftKey_Close();
    if (CTradeMainDlg* window = CTradeMainDlg::Instance(); window && g_tradeSettings.lockWhenHidden)
        window->Lock();
    g_tradingShown = false;
}

int QX_GetJyStatus(char* hostAddress, int* port)
{
    if (const trade_host* host = g_tradeHosts.Current()) {
        CopyText(hostAddress, QX_HOST_SIZE, host->address);
        if (port)
            *port = host->port;
    }
    return MainSession().JyStatus();
}

void QX_GetRightInfo(int* out, char* level, char* text)
{
    if (out)
        *out = 0;
    if (level)
        *level = char(CurrentSession().rights);
    CopyText(text, QX_TEXT_SIZE, CurrentSession().clientName);
}

void QX_GetClientInfo(char* buffer)
{
    if (!buffer)
        return;
    qx_client_info info{};
    CopyText(info.productTitle, sizeof info.productTitle, g_connectOptions.productTitle);
    CopyText(info.branchName, sizeof info.branchName, CurrentSession().branchName);
    CopyText(info.customerLine, sizeof info.customerLine, CustomerLine());
    std::memcpy(buffer, &info, sizeof info);
}

int QX_DoLevin(short type, int, const char* code, const char* name, const char* price, int quantity)
{
    if (const char* refusal = RefusalOfLevin(type)) {
        TradeMessageBox(refusal, PromptIcon::Warning);
        if (g_tradingLocked && g_tradeWindow)
            g_tradeWindow->RestoreFocus();
        return 0;
    }
    if (type < QX_QUICK_BUY || type > QX_CANCEL_LIST)
        return 1;
    CTradeMainDlg* window = EnteredWindow();
    if (!window)
        return 0;

    const order_input input{TextOf(code), TextOf(name), TextOf(price)};
    switch (type) {
    case QX_BUY_PAGE: ShowBuyPage(input); return 0;
    case QX_SELL_PAGE: ShowSellPage(input); return 0;
    case QX_CANCEL_LIST: window->OpenCancelList(); return 0;
    default:
        return window->RunQuickOrder({type == QX_QUICK_BUY ? QuickOrderSide::Buy : QuickOrderSide::Sell, input.code,
                                      input.name, input.price, quantity > 0 ? QString::number(quantity) : QString()});
    }
}
