// The terminal's window. It holds the views and the bars, and passes keys and messages to whoever they are for.
#pragma once

#include "platform/messages.h"

#include <QMainWindow>

class CMainToolBar;
class CViewArea;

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

private:
    void UpdateTitle();

    CViewArea* m_views;
    CMainToolBar* m_toolBar;
};
