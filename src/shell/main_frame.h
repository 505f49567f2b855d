// The shell's window. The trading library's window fills its view, and sees every event of the program first.
#pragma once

#include "platform/endpoint.h"
#include "shell/dialogs.h"
#include "shell/shell_files.h"
#include "shell/trading_library.h"

#include <QWidget>

namespace shell {

// From the library to the view, with wParam 0: end the program without asking.
constexpr int UM_HOST_CLOSE = 10053;

class CMainFrame : public QWidget {
public:
    // For a library that has logged in. Closing the frame uninitialises it and ends the event loop.
    CMainFrame(shell_installation installation, const trading_library& library);

    void CloseWithoutAsking();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void UseOwnCaption();
    void UpdateTitle();
    void OnBroadcast(const QString& name);
    void OnClose();
    Qt::Edges EdgesAt(QPoint position) const;

    const shell_installation m_installation;
    const trading_library m_library;
    QWidget* m_view;
    Endpoint m_endpoint;
    bool m_asking = false;
    bool m_closing = false; // the library gets no more calls
};

} // namespace shell
