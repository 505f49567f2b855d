// The shell's run: it logs the user in, and then either vouches for that to the terminal or shows the trading window.
#pragma once

#include "shell/main_frame.h"

#include <memory>

// The endpoint of "-V1A2B": the terminal that wants an account verified. 0 for any other command line.
uint32_t ParseCaller(const QStringList& arguments);

class CQxOrdexApp {
public:
    CQxOrdexApp(shell_installation installation, const trading_library& library)
        : m_installation(std::move(installation)), m_library(library)
    {}

    // True when the frame is open, and the event loop is to run until it closes.
    bool InitInstance(uint32_t caller);

private:
    bool LogIn(bool forVerification) const;

    const shell_installation m_installation;
    const trading_library m_library;
    std::unique_ptr<shell::CMainFrame> m_frame;
};
