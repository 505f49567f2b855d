#include "terminal/app/main_frame.h"

#include "terminal/app/frame/frame_commands.h"
#include "terminal/app/frame/main_menu.h"
#include "terminal/app/frame/main_toolbar.h"
#include "terminal/app/frame/view_area.h"
#include "terminal/app/functions.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/controls/spirit/keyboard_spirit.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/transport/session_state.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/request_owner.h"
#include "terminal/workspace/view_registry.h"

#include <QKeyEvent>
#include <QMenuBar>

CMainFrame::CMainFrame() : m_views(new CViewArea(this)), m_toolBar(new CMainToolBar(*this))
{
    g_mainWindow = this;
    g_answerWnd = this;
    g_keyboardSpirit = {OpenKeyboardSpirit, PickStockBySpirit};
    setObjectName("mainFrame");
    setContextMenuPolicy(Qt::PreventContextMenu);
    setCentralWidget(m_views);
    setMinimumSize(640, 420);
    resize(1280, 720);

    RegisterFrameCommands(g_commands, *this);
    BuildMenuBar(*menuBar());

    connect(&g_viewRegistry, &CViewRegistry::ViewAdded, this, [this](CTerminalView* view) {
        connect(view, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateTitle);
    });
    connect(&g_viewRegistry, &CViewRegistry::ActiveViewChanged, this, [this](const CTerminalView* view) {
        m_toolBar->ShowSet(FirstToolbarSet(view ? view->TypeName() : QString()));
        UpdateTitle();
    });
}

CMainFrame::~CMainFrame()
{
    g_viewRegistry.disconnect(this);
    delete m_views;
}

void CMainFrame::Open()
{
    m_toolBar->ShowSet(ToolbarSet::Plain);
    ArrangeBars();
    UpdateTitle();
    showMaximized();
    m_views->OpenFirstView();
    emit FrameEvents::Instance().Opened(this);
}

void CMainFrame::ArrangeBars()
{
    menuBar()->setVisible(!isFullScreen());
    m_toolBar->Arrange(g_settings.toolBarShow && !isFullScreen());
}

void CMainFrame::ToggleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
    ArrangeBars();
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
    case UM_HQ_ANSWER: RouteAnswer(QuoteChannel(wParam)); return 1;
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
    if (g_settings.hasPopTip &&
        ShowMessageBox("您确定退出本系统吗？", PromptIcon::Question, PromptButtons::OkCancel) != Button::Ok)
        return event->ignore();
    emit Closed();
}
