// How the user adds, leaves and switches accounts in the trading window.

#include "libs/skin/soft_keyboard.h"
#include "platform/endpoint.h"
#include "platform/format.h"
#include "trading/login/login_dlg.h"
#include "trading/session/environment.h"
#include "trading/session/message_box.h"
#include "trading/session/reconnection.h"
#include "trading/session/requester.h"
#include "trading/window/page_area.h"
#include "trading/window/trade_main_dlg.h"

#include <QMenu>

namespace {

// For texts that go on with "营业部".
QString BranchOf(const CTradeSession& session)
{
    const QString suffix = "营业部";
    return session.branchName.endsWith(suffix) ? session.branchName.chopped(suffix.size()) : session.branchName;
}

} // namespace

void CTradeMainDlg::ShowAccountsMenu()
{
    if (IsRequestBusy())
        return;
    auto* menu = new QMenu(m_workArea);
    menu->setObjectName("accountCommands");
    // Queued, so that the menu is gone before a dialog opens.
    const auto add = [&](const char* text, void (CTradeMainDlg::*action)()) {
        connect(menu->addAction(text), &QAction::triggered, this, [=, this] { QTimer::singleShot(0, this, action); });
    };
    add("添加其它帐户", &CTradeMainDlg::AddAccount);
    add("退出当前帐户", &CTradeMainDlg::LeaveAccount);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_titleBar->MenuPosition());
}

void CTradeMainDlg::AddAccount()
{
    if (!m_workArea || g_tradingLocked || IsRequestBusy())
        return;
    if (std::ranges::any_of(g_sessions, [](const CTradeSession& session) { return !session.IsIdle(); }))
        return TradeMessageBox("有尚未完成的请求,请稍候添加帐户...");
    if (!FindFreeSlot())
        return TradeMessageBox(Format("同时登录客户数达到最大值(%d),系统拒绝添加更多用户.\r\n"
                                      "请另启一个客户端程序来操作.谢谢合作!",
                                      kMaxAccounts));
    SoftKey_Close();

    const QPointer self(this);
    const std::optional<int> slot = RunAddAccountDlg(this);
    if (!self || !m_workArea)
        return;
    if (slot) {
        SwitchAccount({*slot});
        PostMsg(CurrentPage(), UM_PAGE_ACTIVATED);
        TradeMessageBox(Format("%s营业部帐号%s登录成功!", BranchOf(CurrentSession()), CurrentSession().account));
    } else {
        RestoreFocus();
        if (!CurrentSession().IsConnected())
            ReconnectAccount(g_nKhhIndex);
    }
}

void CTradeMainDlg::LeaveAccount()
{
    if (!m_workArea || g_tradingLocked || IsRequestBusy())
        return;
    CTradeSession& session = CurrentSession();
    if (&session == &MainSession())
        return TradeMessageBox("该帐号为登录的主交易帐号,系统不允许通过此操作来退出该帐号!");
    const QString question = Format("你确定退出%s营业部帐号%s吗!", BranchOf(session), session.account);
    if (!Confirm(question, "提示", TradeButtons::OkCancel))
        return;

    // The slot may go to another account next, so no page may keep what it knows of this one.
    const PageId page = CurrentPage() ? CurrentPage()->Id() : PageId::None;
    const account_line next = m_titleBar->AccountBefore(session.Index());
    m_pages->DeletePages();
    session.Reset();
    SwitchAccount(next);
    if (m_workArea && !CurrentPage())
        OpenPage(page, m_titleBar->Text());
}

void CTradeMainDlg::OnAccountChosen(const account_line& account)
{
    // The selector names the account that orders go to, and so moves only when that does.
    m_titleBar->ListAccounts();
    // The rest of a batch would go to the other account.
    if (g_batchRunning)
        return;
    if (IsRequestBusy()) {
        if (!Confirm("系统正忙,你确定要切换帐号吗?", "提示", TradeButtons::YesNo) || g_batchRunning)
            return;
        PostMsg(CurrentPage(), UM_REQUEST_ENDED);
    }
    SwitchAccount(account);
}

void CTradeMainDlg::SwitchAccount(const account_line& account)
{
    SelectAccount(account.session, account.fundAccount);
    m_titleBar->ListAccounts();
    if (g_shellMode)
        Endpoint::Broadcast(kRefreshTitleMessage);

    if (m_pages->IsCurrentOfOtherKind())
        OpenPage(CurrentPage()->Id(), m_titleBar->Text());
    // Also for an account whose line is down: what was typed was meant for the other.
    SendMsg(CurrentPage(), UM_RESET_INPUT);
    if (!CurrentSession().IsLoggedIn()) {
        ReconnectAccount(account.session);
    } else if (CurrentSession().security.IsRestricted()) {
        OpenSecurityServicePage();
    } else {
        SendMsg(CurrentPage(), UM_BANKS_LOADED);
        PostMsg(CurrentPage(), UM_PAGE_REFRESH);
    }
}
