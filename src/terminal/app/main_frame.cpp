#include "terminal/app/main_frame.h"

#include "terminal/app/connection/connection_keeper.h"
#include "terminal/app/connection/day_watch.h"
#include "terminal/app/connection/keep_alive.h"
#include "terminal/app/connection/market_reload.h"
#include "terminal/app/dialogs/help.h"
#include "terminal/app/dialogs/urgent_notice.h"
#include "terminal/app/frame/desktop_presence.h"
#include "terminal/app/frame/main_menu.h"
#include "terminal/app/frame/main_toolbar.h"
#include "terminal/app/frame/outside_messages.h"
#include "terminal/app/frame/view_area.h"
#include "terminal/app/frame_commands.h"
#include "terminal/app/functions.h"
#include "terminal/app/modules/frame_requests.h"
#include "terminal/app/status/frame_quotes.h"
#include "terminal/app/status/status_bar.h"
#include "terminal/app/trading/trading_bar.h"
#include "terminal/app/trading/trading_binding.h"
#include "terminal/app/trees/side_bars.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/controls/spirit/keyboard_spirit.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/login/notices/traffic_dialog.h"
#include "terminal/login/notices/upgrade_notice_dialog.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/quote_refresh_dialog.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QWindow>

namespace {

// The quotes of a formula go into the table; it asks for them there.
void OnHqAnswer(QuoteChannel channel)
{
    if (GetSerialOwner(GetAnswerHeader(channel).serial) == SerialOwner::FormulaBridge)
        g_quoteProtocol->ReadDayQuotes();
    else
        RouteAnswer(channel);
}

bool LacksTodaysDayData()
{
    return IsPastTodaysClose() && g_localDataDate == g_today && !g_todayDayDataComplete &&
           GetLastLocalDayDate() < g_localDataDate;
}

} // namespace

CMainFrame::CMainFrame()
    : m_views(new CViewArea(this)), m_toolBar(new CMainToolBar(*this)), m_statusBar(new CMainStatusBar(this)),
      m_sideBars(new CSideBars(*this)), m_connection(new CConnectionKeeper(*this))
{
    g_mainWindow = this;
    g_answerWnd = this;
    g_keyboardSpirit = {OpenKeyboardSpirit, PickStockBySpirit};
    SetQuoteRefresher({[this] { return isVisible() && !isMinimized(); }, RefreshQuotes});
    setObjectName("mainFrame");
    setContextMenuPolicy(Qt::PreventContextMenu);
    setCentralWidget(m_views);
    setStatusBar(m_statusBar);

    new CDesktopPresence(*this);
    AddCommandsAndMenus((new COutsideMessages(this))->Id());
    FollowViews();
    FollowConnection();
    connect(&FrameEvents::Instance(), &FrameEvents::OptionsApplied, this, &CMainFrame::ApplyLook);
}

// In this order, since each may still use those after it.
CMainFrame::~CMainFrame()
{
    FrameEvents::Instance().disconnect();
    g_viewRegistry.disconnect(this);
    g_frameMessageHandlers.clear();
    SetQuoteRefresher({});
    delete m_tradingBar;
    delete m_views;
    delete m_connection;
    delete m_sideBars;
}

void CMainFrame::AddCommandsAndMenus(uint32_t endpoint)
{
    RegisterFrameCommands(g_commands, *this);
    RegisterHelpCommands(g_commands);
    RegisterModuleRequests();
    m_connection->RegisterCommands(g_commands);
    m_sideBars->RegisterCommands(g_commands);
    m_modules.RegisterCommands(g_commands);
    m_tradingBar = BindTrading(g_commands, *this, endpoint);
    BuildMenuBar(*menuBar());
}

void CMainFrame::FollowViews()
{
    connect(&g_viewRegistry, &CViewRegistry::ViewAdded, this, [this](CTerminalView* view) {
        connect(view, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateTitle);
    });
    // The bar is built once for the view that comes to the front, with the set that it shows.
    connect(&g_viewRegistry, &CViewRegistry::ActiveViewChanged, this, [this](const CTerminalView* view) {
        const ToolbarSet own = view ? view->OwnToolbarSet() : ToolbarSet::Unchanged;
        m_toolBar->ShowSet(own != ToolbarSet::Unchanged ? own : FirstToolbarSet(view ? view->TypeName() : QString()));
        UpdateTitle();
    });
}

void CMainFrame::FollowConnection()
{
    auto* quotes = new CFrameQuotes(this);
    connect(quotes, &CFrameQuotes::QuotesChanged, m_statusBar, &CMainStatusBar::Refresh);
    if (m_tradingBar)
        connect(m_tradingBar, &CTradingBar::OrderLinkChanged, quotes, &CFrameQuotes::Refresh);
    connect(m_connection, &CConnectionKeeper::ConnectingTextChanged, m_statusBar, &CMainStatusBar::SetConnectingText);
    for (const auto event :
         {&FrameEvents::ConnectionChanged, &FrameEvents::MarketDataReloaded, &FrameEvents::OptionsApplied})
        connect(&FrameEvents::Instance(), event, m_statusBar, &CMainStatusBar::Refresh);

    connect(new CKeepAlive(this), &CKeepAlive::UrgentNoticeChanged, this, [this] {
        m_statusBar->Refresh();
        AnnounceUrgentNotice(NoticeOccasion::Arrival);
    });
    // Only a login tells the server's new trading date and lists.
    connect(new CDayWatch(this), &CDayWatch::DayChanged, this,
            [this] { g_isOnline ? m_connection->ReconnectSilently() : ReloadViews(); });
}

QRect FitFrameGeometry(QSize wanted, const QRect& available, const QMargins& frame)
{
    const QRect room = available.marginsRemoved(frame);
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, wanted.boundedTo(room.size()), room);
}

// Where no window manager maximises the frame, and when the user restores it, it stays whole on the screen. The sizes
// are in the scale's pixels, so that a small screen or a large scale leaves less room than they ask for.
void CMainFrame::FitIntoScreen()
{
    constexpr QSize kFrameSize{1280, 720}, kSmallestFrame{640, 420};
    create(); // the platform's window, with the frame around it where that is known before it shows
    const QRect available = screen()->availableGeometry();
    const QMargins frame = windowHandle()->frameMargins();
    setMinimumSize(kSmallestFrame.boundedTo(available.marginsRemoved(frame).size()));
    setGeometry(FitFrameGeometry(kFrameSize, available, frame));
}

// A restored frame takes the size that the window manager gives back, which was chosen before the manager's frame
// around it was known: the first size after a restore is fitted again, then the user's sizes stand.
void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_fitNextSize =
            !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
            (static_cast<QWindowStateChangeEvent*>(event)->oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!std::exchange(m_fitNextSize, false))
        return;
    const QRect available = screen()->availableGeometry();
    if (!available.contains(frameGeometry()))
        setGeometry(FitFrameGeometry(size(), available, windowHandle()->frameMargins()));
}

void CMainFrame::Open()
{
    ApplyLook();
    UpdateTitle();
    FitIntoScreen();
    showMaximized();
    // The first view brings its own buttons; the plain ones are built only where no view opened.
    m_views->OpenFirstView();
    if (!g_viewRegistry.ActiveView())
        m_toolBar->ShowSet(ToolbarSet::Plain);
    TrafficDialog();
    emit FrameEvents::Instance().Opened(this);
    if (g_isOnline)
        QTimer::singleShot(0, this, [] {
            ShowUpgradeNotice();
            AnnounceUrgentNotice(NoticeOccasion::Start);
        });
}

void CMainFrame::ApplyLook()
{
    QApplication::setAttribute(Qt::AA_DontShowIconsInMenus, !g_settings.menuMode);
    m_toolBar->SetGlossy(g_settings.extendXpStyle);
    ArrangeBars();
}

void CMainFrame::ArrangeBars()
{
    menuBar()->setVisible(!isFullScreen());
    m_toolBar->Arrange(g_settings.toolBarShow && !isFullScreen());
    m_statusBar->ShowRows(IsTickerShown(), g_settings.statusBarShow);
    m_sideBars->Arrange();
}

void CMainFrame::ToggleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
    ArrangeBars();
    if (isFullScreen() && g_settings.fullScreenNotify)
        QTimer::singleShot(std::chrono::milliseconds(400), this, [this] {
            if (isFullScreen())
                QToolTip::showText(mapToGlobal(QPoint(width() / 2, 0)), "按 F11 退出全屏显示", this);
        });
}

void CMainFrame::UpdateTitle()
{
    const CTerminalView* view = g_viewRegistry.ActiveView();
    const QString viewTitle = view ? view->windowTitle() : QString();
    setWindowTitle(viewTitle.isEmpty() ? g_programTitle : g_programTitle + " - [" + viewTitle + ']');
}

MsgResult CMainFrame::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_HQ_ANSWER: OnHqAnswer(QuoteChannel(wParam)); return 1;
    case UM_SET_TOOLBAR_SET: m_toolBar->ShowSet(ToolbarSet(wParam)); return 1;
    }
    const auto handler = g_frameMessageHandlers.find(message);
    if (handler == g_frameMessageHandlers.end())
        return 0;
    handler->second(wParam, lParam);
    return 1;
}

// Gets the keys that the view in front has no use for.
void CMainFrame::keyPressEvent(QKeyEvent* event)
{
    if (IsSpiritKey(*event))
        return OpenKeyboardSpirit(event->text(), m_views);
    if (event->key() == Qt::Key_Escape && isFullScreen())
        return ToggleFullScreen();
    const QKeyCombination key(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    event->setAccepted(g_commands.RunKey(key));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A tool's calculation is running beneath this call; it must end first.
    if (g_calcBusy)
        return event->ignore();
    if (!g_closeWithoutAsking && !qApp->isSavingSession() && !ConfirmExit())
        return event->ignore();
    emit Closed();
}

bool CMainFrame::ConfirmExit()
{
    if (g_settings.hasPopTip &&
        ShowMessageBox("您确定退出本系统吗？", PromptIcon::Question, PromptButtons::OkCancel) != Button::Ok)
        return false;
    if (!std::ranges::all_of(g_viewRegistry.Views(), &CTerminalView::ConfirmClose))
        return false;
    if (g_settings.notifyDownLoad && LacksTodaysDayData())
        OfferDayDataDownload("已经收市,是否下载今天的日线数据?");
    return true;
}
