// The one window of the trading library that a host sees: the function trees, the title bar and the current page, or
// else the lock panel. Its work is spread over the trade_main_*.cpp files, by the headings below.
#pragma once

#include "platform/clock_timer.h"
#include "trading/pages/page_host.h"
#include "trading/pages/page_table.h"
#include "trading/session/message_box.h"
#include "trading/window/folders/function_folders.h"
#include "trading/window/hidden_keys.h"
#include "trading/window/title_bar.h"

class CFolderPane;
class CLockPanel;
class CPageArea;
class QAbstractButton;
class QKeyEvent;

class CTradeMainDlg final : public QWidget, public MessageReceiver, public PageHost {
public:
    // `host` gets `hostCloseMsg` when the shell is to end.
    CTradeMainDlg(QWidget* host, int hostCloseMsg);
    ~CTradeMainDlg() override;

    // Null while there is none.
    static CTradeMainDlg* Instance() { return static_cast<CTradeMainDlg*>(g_pageHost); }

    // Sets the window up for the account that has logged in, unless it is already.
    void EnterTrading();
    void LeaveTrading() override;
    void RestoreFocus() override;
    void ShowLineNotice(const QString& text) override;
    QWidget* Widget() override { return this; }
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

    // Pages
    CTradeView* CurrentPage() const override;
    QString PageTitle() const override { return m_listTitle; }
    void OpenPage(PageId id, const QString& title, const order_input& input = {}) override;
    void OpenCancelList() { OnCommand(CTradeTitleBar::Command::Cancel); }
    // True when the user confirmed.
    bool RunQuickOrder(const quick_order& order);

    // Lock
    void Lock();
    void Unlock() override;
    void RestartIdleTimers() override;

    // Keys: sees every event of the host first. True when the host is to drop it.
    bool PreTranslateMessage(QObject& receiver, QEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildWorkArea();
    void OnCommand(CTradeTitleBar::Command command);
    bool Confirm(const QString& question, const QString& caption, TradeButtons buttons);
    void TogglePane();
    void FocusCurrentPage();
    void ShowStartNotices();
    void OpenSettings();

    // Pages
    void SelectFolder(PageId startPage, FolderId folder, const QString& title);
    void OnFolderChosen(FolderId folder);
    void OnPageChosen(PageId page, const QString& title);
    void OpenStockPage(PageId page, const QString& title);
    void OpenSecurityServicePage();
    void OnOrderTab(PageId page, const QString& title);
    void OnOrderAccepted();
    bool OpenOutsidePage(PageId id);
    bool MayOpen(PageId id, const page_kind& kind);

    // Lock
    void OnLockCommand();
    void OnLockDismissed();
    void OnIdleLock();
    void OnIdleExit();
    void HideTradingArea();
    void OnExitCommand();
    void ShowLockPanel(bool show);
    void CloseDialogs();

    // Keys
    bool OnKey(const QWidget& receiver, const QKeyEvent& key);
    bool OnShellKey(int key);
    bool OnHostKey(const QKeyEvent& key);

    // Accounts
    void ShowAccountsMenu();
    void AddAccount();
    void LeaveAccount();
    void OnAccountChosen(const account_line& account);
    void SwitchAccount(const account_line& account);

    const int m_hostCloseMsg;
    // These are made anew for each login, and are null between logins.
    QWidget* m_workArea = nullptr;
    CFolderPane* m_folders = nullptr;
    QAbstractButton* m_paneButton = nullptr;
    CTradeTitleBar* m_titleBar = nullptr;
    CPageArea* m_pages = nullptr;
    CLockPanel* m_lockPanel = nullptr;

    QString m_listTitle;
    bool m_ordersToShow = false; // once the quick order's pop-up has closed
    ClockTimer m_idleLockTimer;
    ClockTimer m_idleExitTimer;
    HiddenKeys m_hiddenKeys;
};
