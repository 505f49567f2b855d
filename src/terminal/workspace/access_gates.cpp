#include "terminal/workspace/access_gates.h"

#include "terminal/core/common/message_box.h"

bool CheckTradeRight(int userLevel, int levelLimit, bool explain)
{
    if (!g_tradeRightGate)
        return true;
    const bool loggedIn = g_isTradeLoggedIn && g_isTradeLoggedIn();
    if (loggedIn && userLevel <= levelLimit)
        return true;
    if (explain)
        ShowMessageBox(loggedIn ? "您的权限不够,不能使用此功能" : "此功能需要校验权限,请先登录交易!");
    return false;
}

bool RequireTradeLogin()
{
    if (!g_isTradeLoggedIn)
        return false;
    if (g_isTradeLoggedIn())
        return true;
    ShowMessageBox("交易系统尚未登录!不能使用此功能");
    return false;
}
