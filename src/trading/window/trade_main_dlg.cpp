#include "trading/window/trade_main_dlg.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/soft_keyboard.h"
#include "platform/format.h"
#include "trading/controls/trade_look.h"
#include "trading/login/notice_dlg.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/message_box.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/window/folders/folder_pane.h"
#include "trading/window/folders/func_tree.h"
#include "trading/window/lock_panel.h"
#include "trading/window/page_area.h"
#include "trading/window/page_list.h"
#include "trading/window/settings/trade_settings_dlg.h"
#include "trading/window/web/info_page_dlg.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPainter>

namespace {

constexpr int kPaneWidth = 214;
constexpr int kShellPaneWidth = 170;
constexpr int kPaneButtonWidth = 5;
constexpr int kLastDaysOfCertificate = 3;

// The strip between the two sides. It is checked while the pane is collapsed.
class PaneButton : public QAbstractButton {
public:
    PaneButton()
    {
        setObjectName("paneButton");
        setFocusPolicy(Qt::NoFocus);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedWidth(kPaneButtonWidth);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), TradeSkinColor("WTBKCOLOR", underMouse() ? 3 : 2));
        const qreal tip = isChecked() ? width() - 0.5 : 0.5;
        const qreal middle = height() / 2.0;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(g_tradeColors.selectionBackground);
        painter.drawPolygon(QPolygonF({{tip, middle}, {width() - tip, middle - 5}, {width() - tip, middle + 5}}));
    }
};

void WarnOfCertificateExpiry(QWidget* parent)
{
    const security_state& security = CurrentSession().security;
    if (!security.certificateExpiring)
        return;
    const QString text = security.daysLeft > kLastDaysOfCertificate
                             ? Format("您的证书将在%d天后到期,为保证您的交易安全,\r\n"
                                      "建议通过本交易系统提供的安全服务功能及时更新您的证书文件.\r\n谢谢合作!\r\n\r\n"
                                      "(注意:证书到期日的前%d天内必须更新证书文件才能继续正常交易.\r\n"
                                      "证书过期的用户请联系所在营业部咨询相关事宜.)",
                                      security.daysLeft, kLastDaysOfCertificate)
                             : QString("您的证书即将到期,您必须更新证书文件才能继续正常交易.");
    TradeMessageBox({.text = text,
                     .timing = MessageTiming::AutoClose,
                     .largeFont = true,
                     .color = MessageColor::Red,
                     .parent = parent});
}

} // namespace

CTradeMainDlg::CTradeMainDlg(QWidget* host, int hostCloseMsg) : QWidget(host), m_hostCloseMsg(hostCloseMsg)
{
    setObjectName("tradeWindow");
    g_pageHost = this;
    g_tradeWindow = this;
    RegisterTradePages();
    (new QVBoxLayout(this))->setContentsMargins({});
    setGeometry(0, 0, 0, 0);
    hide();
    EnterTrading();
}

CTradeMainDlg::~CTradeMainDlg()
{
    g_pageHost = nullptr;
    g_tradeWindow = nullptr;
}

void CTradeMainDlg::EnterTrading()
{
    if (m_workArea || !MainSession().IsInUse())
        return;
    g_activeTradeWnd = this;
    ApplyTradeColors(*this);
    BuildWorkArea();
    m_lockPanel = new CLockPanel;
    layout()->addWidget(m_workArea);
    layout()->addWidget(m_lockPanel);
    connect(m_lockPanel, &CLockPanel::PasswordAccepted, this, [this] {
        g_tradingShown = true;
        Unlock();
    });
    connect(m_lockPanel, &CLockPanel::Dismissed, this, &CTradeMainDlg::OnLockDismissed);
    ShowLockPanel(g_tradingLocked);

    RestartIdleTimers();
    if (!g_shellMode)
        SaveAccountCaches(CurrentSession().account, CurrentSession().caches);
    const trade_settings& settings = g_tradeSettings;
    SelectFolder(PageId(settings.startPage), FolderId(settings.startTab), settings.startPageName);
    QTimer::singleShot(0, m_workArea, [this] { ShowStartNotices(); });
}

void CTradeMainDlg::BuildWorkArea()
{
    m_workArea = new QWidget;
    m_folders = new CFolderPane(BuildFolders());
    m_folders->setFixedWidth((g_shellMode ? kShellPaneWidth : kPaneWidth) - kPaneButtonWidth);
    m_paneButton = new PaneButton;
    m_titleBar = new CTradeTitleBar;
    m_pages = new CPageArea;

    auto* grid = new QGridLayout(m_workArea);
    grid->setContentsMargins({});
    grid->setSpacing(0);
    grid->addWidget(m_folders, 0, 0, 2, 1);
    grid->addWidget(m_paneButton, 0, 1, 2, 1);
    grid->addWidget(m_titleBar, 0, 2);
    grid->addWidget(m_pages, 1, 2);
    grid->setColumnStretch(2, 1);

    connect(m_folders, &CFolderPane::FolderChosen, this, &CTradeMainDlg::OnFolderChosen);
    connect(m_folders, &CFolderPane::PageChosen, this, &CTradeMainDlg::OnPageChosen);
    connect(m_paneButton, &QAbstractButton::clicked, this, &CTradeMainDlg::TogglePane);
    connect(m_titleBar, &CTradeTitleBar::Commanded, this, &CTradeMainDlg::OnCommand);
    connect(m_titleBar, &CTradeTitleBar::AccountChosen, this, &CTradeMainDlg::OnAccountChosen);
}

void CTradeMainDlg::LeaveTrading()
{
    if (!m_workArea)
        return;
    m_idleLockTimer.Stop();
    m_idleExitTimer.Stop();
    SoftKey_Close();
    CloseDialogs();
    m_pages->DeletePages();
    unsetCursor();
    for (QWidget* part : {m_workArea, static_cast<QWidget*>(m_lockPanel)}) {
        part->hide();
        DeleteWhenIdle(part);
    }
    m_workArea = nullptr;
    m_folders = nullptr;
    m_paneButton = nullptr;
    m_titleBar = nullptr;
    m_pages = nullptr;
    m_lockPanel = nullptr;
}

MsgResult CTradeMainDlg::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message == UM_SET_READY && wParam)
        unsetCursor();
    else if (message == UM_SET_READY && m_workArea)
        setCursor(Qt::WaitCursor);
    else if (message == UM_ORDER_ACCEPTED)
        OnOrderAccepted();
    return 0;
}

void CTradeMainDlg::OnCommand(CTradeTitleBar::Command command)
{
    switch (command) {
        using enum CTradeTitleBar::Command;
    case Buy: return OnOrderTab(PageId::Buy, "买入委托");
    case Sell: return OnOrderTab(PageId::Sell, "卖出委托");
    case Cancel: return OnOrderTab(kCancelListPage, "委托撤单");
    case Accounts: return ShowAccountsMenu();
    case Settings: return OpenSettings();
    case Lock: return OnLockCommand();
    case Hide: return HideTradingArea();
    case Maximize: return void(NotifyHost(HOST_TOGGLE_MAXIMIZE));
    case Exit: return OnExitCommand();
    }
}

// Also false when the trading system was left, or the window destroyed, while the question was open.
bool CTradeMainDlg::Confirm(const QString& question, const QString& caption, TradeButtons buttons)
{
    const QPointer workArea(m_workArea);
    const Button answer = TradeMessageBox(
        {.text = question, .caption = caption, .buttons = buttons, .icon = PromptIcon::Question, .parent = this});
    return workArea && workArea == m_workArea && (answer == Button::Ok || answer == Button::Yes);
}

void CTradeMainDlg::TogglePane()
{
    m_folders->setHidden(m_paneButton->isChecked());
    FocusCurrentPage();
}

void CTradeMainDlg::ShowLineNotice(const QString& text)
{
    if (m_titleBar)
        m_titleBar->SetNotice(text);
}

void CTradeMainDlg::RestoreFocus()
{
    if (m_lockPanel && g_tradingLocked)
        m_lockPanel->setFocus();
    else
        FocusCurrentPage();
}

void CTradeMainDlg::FocusCurrentPage()
{
    if (CTradeView* page = CurrentPage())
        (page->focusWidget() ? page->focusWidget() : page)->setFocus();
    else if (m_folders)
        m_folders->CurrentTree().setFocus();
}

void CTradeMainDlg::OpenSettings()
{
    if (IsRequestBusy())
        return;
    const QPointer self(this);
    RunTradeSettingsDlg(m_folders->Functions(), this);
    if (self)
        RestartIdleTimers();
}

void CTradeMainDlg::ShowStartNotices()
{
    const QPointer self(this);
    ShowInfoPage(this);
    WarnOfCertificateExpiry(this);
    if (const std::optional<trade_notice> notice = g_urgentNotice; self && notice)
        ShowNoticeOfDay(NoticeKind::Urgent, *notice, this);
}

void CTradeMainDlg::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), TradeSkinColor("WTBKCOLOR", 0));
}
