// Plays the user of the connect dialog.
#pragma once

#include "support/prompt_script.h"
#include "support/terminal/installed.h"
#include "support/ui.h"
#include "terminal/login/connect_dialog.h"
#include "terminal/quote_session/login/connect_config.h"

#include <QLabel>

class ConnectTest : public InstalledTest {
protected:
    // Runs the dialog. The steps must end it, or start a login that does.
    static ConnectResult Run(const std::function<void()>& steps, ConnectMode mode = ConnectMode::FirstLogin)
    {
        const WhenShown user("connectDialog", [&steps](QWidget&) { steps(); });
        return RunConnectDialog(mode);
    }

    static void Connect() { ClickButton("连接主站"); }
    static QString Status() { return Get<QLabel>("status").text(); }

    // For an attempt that is to fail.
    static void ConnectAndWait()
    {
        Connect();
        ASSERT_TRUE(Eventually([] { return Get("connect").isEnabled() && AllAnswered(); }));
    }

    // Clicks something that opens a modal window, and returns when that has closed.
    static void Open(const QString& opener, const QString& title, const std::function<void(QWidget&)>& steps)
    {
        const WhenShown user(title, steps);
        Click(opener);
        ASSERT_TRUE(Eventually([&user] { return user.Done(); }));
    }
};
