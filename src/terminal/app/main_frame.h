// The terminal's window. It holds the views and the bars, and passes keys and messages to whoever they are for.
#pragma once

#include "platform/messages.h"
#include "terminal/app/modules/extension_modules.h"

#include <QMainWindow>

class CConnectionKeeper;
class CMainStatusBar;
class CMainToolBar;
class CSideBars;
class CTradingBar;
class CViewArea;

// Where the frame stands when it is not maximised: the size it asks for, no larger than the screen's free area less
// the window manager's frame around it, and centred in that.
QRect FitFrameGeometry(QSize wanted, const QRect& available, const QMargins& frame = {});

class CMainFrame : public QMainWindow, public MessageReceiver {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Shows the frame, maximised, with its first view.
    void Open();

    CViewArea& Views() const { return *m_views; }
    // Shows, hides and places the bars as the settings say.
    void ArrangeBars();
    void ToggleFullScreen();

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

signals:
    // The program is to end.
    void Closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FollowViews();
    void FollowConnection();
    void AddCommandsAndMenus(uint32_t endpoint);
    void ApplyLook();
    void FitIntoScreen();
    void UpdateTitle();
    bool ConfirmExit();

    CExtensionModules m_modules;
    CViewArea* m_views;
    CMainToolBar* m_toolBar;
    CMainStatusBar* m_statusBar;
    CSideBars* m_sideBars;
    CConnectionKeeper* m_connection;
    CTradingBar* m_tradingBar = nullptr;
    bool m_fitNextSize = false;
};
