// The whole terminal on the practice servers: started as the program starts it, logged in, its main frame in front.
#pragma once

#include "support/prompt_script.h"
#include "support/terminal/installed.h"
#include "support/ui.h"
#include "terminal/app/main_frame.h"
#include "terminal/app/terminal_app.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/view_registry.h"

class QAction;

// A screen that the walks through every command start from, and what opens it for 600000.
struct JourneyScreen {
    const char* name;
    const char* typed; // empty: the first custom layout
};
inline constexpr JourneyScreen kJourneyScreens[] = {{"QuoteList", "1"}, {"Intraday", ".501"}, {"KLine", ".300"},
                                                    {"Ticks", ".502"},  {"Report", ".401"},   {"Layout", ""}};

class TerminalJourney : public InstalledTest {
protected:
    // Without `start`, change the servers or the installation first, and then call Start().
    explicit TerminalJourney(bool start = true, int securities = practice::MarketOptions::kFewestSecurities);

    // The frame is 1280 x 720. Without "connect", the test must answer the connect dialog.
    void Start(const QStringList& arguments = {"connect"});
    // The frame as the program opens it: maximised on the offscreen screen, which is 800 pixels wide.
    void Launch(const QStringList& arguments = {"connect"});
    // Ends the terminal as after the exit question, so that it saves.
    void Quit();
    void Restart();
    CMainFrame& Frame() const { return *m_app->MainFrame(); }

    // Types into the keyboard spirit and presses Enter.
    static void Enter(const QString& typed);
    // Closes every view but the quote list, leaves full screen and opens the screen in front.
    void OpenScreen(const JourneyScreen& screen);
    // Chooses the item of the main menu that has this text, at any depth. One that is missing or greyed ends the test.
    void ChooseMenu(const QString& text) const;
    // Opens each menu of the bar and lists the items that are no submenus. They hold until a menu opens again.
    std::vector<QAction*> MenuActions() const;
    // Lets the seconds go by, as the terminal's pauses need (between its attempts to reconnect), until the condition
    // holds.
    [[nodiscard]] static bool InTime(const std::function<bool()>& condition);
    // The text of a pane of the status bar: "statusConnection", "statusNotice", "statusIndex0" ...
    static QString Status(const QString& pane);
    // Of the view in front.
    static QString ViewType();
    static QString CurrentCode();

private:
    std::optional<CTerminalApp> m_app;
};
