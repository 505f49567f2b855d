// On a screen of 853 x 480, what 1280 x 720 gives at the scale of 1.5, every window that a command or a typed function
// opens lies on the screen's work area. tests/CMakeLists.txt runs these on such a screen.

#include "journeys/terminal/journey.h"
#include "terminal/core/input/function_shortcuts.h"
#include "terminal/workspace/commands.h"

#include <QApplication>
#include <QScreen>

namespace {

// Commands that would end the walk through the others rather than open a window.
const QStringList kLeftOut = {"断开行情主站", "退出"};

class SmallScreen : public TerminalJourney, public testing::WithParamInterface<JourneyScreen> {
protected:
    SmallScreen() : TerminalJourney(false)
    {
        AnswerAllOthers(Button::Cancel); // the warning of a screen below 800 x 600 too
        Launch();
        m_closer.callOnTimeout([this] { CheckAndCloseWindows(); });
        m_closer.start(1);
    }

    void OpenScreen()
    {
        CheckAndCloseWindows();
        Frame().showMaximized();
        TerminalJourney::OpenScreen(GetParam());
    }

    void CheckAndCloseWindows()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = window->windowType();
            if (!window->isVisible() || window == &Frame() || type == Qt::Popup || type == Qt::ToolTip ||
                window->windowTitle() == "键盘精灵")
                continue;
            const QRect room = window->screen()->availableGeometry();
            if (!room.contains(window->frameGeometry()))
                m_outside.insert(window->windowTitle().left(20) + ' ' + window->metaObject()->className());
            m_seen.insert(window->windowTitle());
            window->close();
        }
    }

    QTimer m_closer;
    std::set<QString> m_seen;
    std::set<QString> m_outside;
};

TEST_P(SmallScreen, EveryWindowOfACommandOrAFunctionLiesOnTheScreen)
{
    ASSERT_EQ(Frame().screen()->availableGeometry().size(), QSize(853, 480));
    OpenScreen();
    for (const auto& [id, command] : g_commands.All()) {
        if (kLeftOut.contains(command.text) || !g_commands.IsEnabled(id))
            continue;
        g_commands.Run(id);
        DeliverEvents();
        CheckAndCloseWindows();
        OpenScreen();
    }
    for (const function_shortcut& shortcut : FunctionShortcuts()) {
        Enter(shortcut.key);
        DeliverEvents();
        CheckAndCloseWindows();
        OpenScreen();
    }
    EXPECT_GT(m_seen.size(), 10U);
    EXPECT_THAT(m_outside, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Views, SmallScreen, testing::ValuesIn(kJourneyScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
