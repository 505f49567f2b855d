#include "terminal/app/terminal_app.h"

#include "platform/desktop.h"
#include "platform/files.h"
#include "terminal/app/features.h"
#include "terminal/app/main_frame.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/draw/flat_style.h"
#include "terminal/core/caches/mine_titles.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/files/drawn_lines.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/column_files.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/login/connect_dialog.h"
#include "terminal/quote_session/startup.h"
#include "terminal/workspace/frame_events.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

namespace {

void WarnOfSmallScreen()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen.width() < 800 || screen.height() < 600)
        ShowMessageBox("屏幕分辨率低于800x600,部分内容可能显示不全!");
}

void SaveUserFiles()
{
    SaveUserSettings();
    SaveColumnFiles();
    SaveDrawnLines();
}

} // namespace

CTerminalApp::CTerminalApp() = default;

CTerminalApp::~CTerminalApp()
{
    if (m_session)
        ExitInstance();
}

int CTerminalApp::Run(const QStringList& arguments)
{
    // Leaves every dialog's event loop too, so nothing is destroyed beneath a caller.
    const auto leave = [] {
        g_isRunning = false;
        QCoreApplication::exit();
    };
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(":/terminal/icons/terminal.svg"));
    OnTerminationRequest(this, leave);
    if (!InitInstance(arguments) || !g_isRunning)
        return EXIT_SUCCESS;

    connect(m_frame.get(), &CMainFrame::Closed, this, leave);
    connect(qApp, &QGuiApplication::commitDataRequest, this, SaveUserFiles);
    return QApplication::exec();
}

bool CTerminalApp::InitInstance(const QStringList& arguments)
{
    const QString home = FindHomeDirectory();
    if (!arguments.contains("nodetect", Qt::CaseInsensitive) && !ClaimDirectory(home))
        return false;
    g_isRunning = true;
    g_closeWithoutAsking = false;
    WarnOfSmallScreen();

    SetUpDirectories(home);
    // What a killed save left behind; the installation is ours alone now.
    RemoveStaleStagedFiles(home);
    LoadTerminalSettings();
    for (const char* searchResults : {"tmp/TxtFind.dat", "tmp/NewsFind.dat"})
        RemoveFile(UserPath(searchResults));
    EnableFlatControls(g_settings.classXp);
    g_drawKit.ApplyScheme();
    m_session.emplace();
    RegisterFeatures();

    const bool atOnce = arguments.contains("connect", Qt::CaseInsensitive);
    if (RunConnectDialog(atOnce ? ConnectMode::FirstLoginAtOnce : ConnectMode::FirstLogin) == ConnectResult::Cancelled)
        return false;
    // Online or not, the features know it before the frame's views and bars ask them for anything.
    emit FrameEvents::Instance().ConnectionChanged();
    if (!LoadMarketData()) {
        ShowMessageBox("数据初始化错误，程序退出!", PromptIcon::Error);
        return false;
    }
    m_frame = std::make_unique<CMainFrame>();
    m_frame->Open();
    return true;
}

bool CTerminalApp::ClaimDirectory(const QString& home)
{
    m_lock.emplace("Kqvw Mutex " + QDir(home).canonicalPath().replace('/', ' '));
    if (m_lock->IsFirst())
        return true;
    ShowMessageBox("本目录下的行情程序已经在运行!", PromptIcon::Information);
    return false;
}

void CTerminalApp::ExitInstance()
{
    g_isRunning = false;
    m_frame.reset(); // first, since the views note in the settings what they last showed
    SaveUserFiles();
    ForgetFeatures();

    m_session.reset();
    g_isOnline = g_dsOnline = false;
    g_stockTable = std::make_unique<CStockTable>();
    ClearQuoteCaches();
}
