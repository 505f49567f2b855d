// How the trading window locks, hides and is left, at the user's wish or after a time without a key or click.

#include "libs/skin/soft_keyboard.h"
#include "trading/controls/trade_message_dlg.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/message_box.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/window/lock_panel.h"
#include "trading/window/trade_main_dlg.h"

#include <QDialog>

void CTradeMainDlg::Lock()
{
    if (!m_workArea)
        return;
    SoftKey_Close();
    m_idleLockTimer.Stop();
    g_tradingLocked = true;
    CloseDialogs();
    ShowLockPanel(true);
    NotifyHost(HOST_TRADING_LOCKED);
}

void CTradeMainDlg::Unlock()
{
    if (!m_workArea)
        return;
    SoftKey_Close();
    g_tradingLocked = false;
    ShowLockPanel(false);
    FocusCurrentPage();
    RestartIdleTimers();
    NotifyHost(HOST_TRADING_LOCKED);
}

void CTradeMainDlg::ShowLockPanel(bool show)
{
    m_workArea->setVisible(!show);
    m_lockPanel->setVisible(show);
    if (show)
        m_lockPanel->ShowUnlockPrompt();
}

// A confirmation that was left open must not let a passer-by send its order. The library's boxes stand over whichever
// window was active when they opened, the host's frame as often as this one, so they are declined wherever they are.
void CTradeMainDlg::CloseDialogs()
{
    for (QDialog* dialog : findChildren<QDialog*>())
        if (dialog->isVisible() && dialog->isModal())
            dialog->done(QDialog::Rejected);
    DeclineTradeMessages();
}

void CTradeMainDlg::RestartIdleTimers()
{
    if (!m_workArea)
        return;
    if (!g_tradingLocked)
        m_idleLockTimer.Start(g_tradeSettings.idleLock, [this] { OnIdleLock(); });
    if (g_serverOptions.autoClose && g_serverOptions.autoCloseMinutes > 0)
        m_idleExitTimer.Start(std::chrono::minutes(g_serverOptions.autoCloseMinutes), [this] { OnIdleExit(); });
}

void CTradeMainDlg::OnIdleLock()
{
    if (!CurrentSession().IsConnected())
        return m_idleLockTimer.Start(g_tradeSettings.idleLock, [this] { OnIdleLock(); });
    Lock();
    NotifyHostHidden();
}

void CTradeMainDlg::OnIdleExit()
{
    if (g_shellMode)
        PostMsg(parentWidget(), m_hostCloseMsg);
    else
        ExitTrading();
}

void CTradeMainDlg::OnLockCommand()
{
    if (IsRequestBusy() || !Confirm("你确定锁定交易客户端吗?", "锁定确认", TradeButtons::OkCancel))
        return;
    Lock();
    NotifyHostHidden();
}

void CTradeMainDlg::OnLockDismissed()
{
    if (!g_shellMode)
        NotifyHostHidden();
    else if (Confirm("你确定退出交易客户端吗?", "退出确认", TradeButtons::OkCancel))
        PostMsg(parentWidget(), m_hostCloseMsg);
}

void CTradeMainDlg::HideTradingArea()
{
    if (IsRequestBusy())
        return;
    if (g_tradeSettings.lockWhenHidden)
        Lock();
    NotifyHostHidden();
}

void CTradeMainDlg::OnExitCommand()
{
    if (g_batchRunning)
        return TradeMessageBox("系统正在进行批量委托操作,不能单独关闭交易区!", PromptIcon::Question);
    const char* question =
        IsRequestBusy() ? "系统正在处理尚未完成的请求,你确定要退出交易系统吗?" : "你确定要退出交易系统吗?";
    if (Confirm(question, "提示", TradeButtons::YesNo))
        ExitTrading();
}
