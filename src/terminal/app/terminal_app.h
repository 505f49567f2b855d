// The terminal from start to end. All that it sets up, it takes down again, so a test can start it twice.
#pragma once

#include "platform/endpoint.h"
#include "terminal/quote_session/quote_session.h"

#include <memory>
#include <optional>

class CMainFrame;

class CTerminalApp : public QObject {
public:
    CTerminalApp();
    ~CTerminalApp() override;

    // Starts, and runs the event loop until the main frame has closed. Gives the exit code.
    int Run(const QStringList& arguments);

    // Everything up to the open main frame. False when the program is not to run.
    bool InitInstance(const QStringList& arguments);
    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    bool ClaimDirectory(const QString& home);
    void ExitInstance();

    std::optional<InstanceLock> m_lock;
    std::optional<CQuoteSession> m_session;
    std::unique_ptr<CMainFrame> m_frame;
};
