// On a screen of 853 x 480, what 1280 x 720 gives at the scale of 1.5, the trading window, every page of its trees and
// the dialogs of its title bar and login lie on the screen's work area. tests/CMakeLists.txt runs these on such a
// screen.

#include "journeys/trading/trading_journey.h"
#include "trading/pages/page_host.h"
#include "trading/pages/page_table.h"
#include "trading/window/folders/function_folders.h"

#include <QApplication>
#include <QScreen>

namespace {

class SmallScreen : public TradingJourney {
protected:
    // Each visible window, the dialogs that a step brought included, by the step's name where it lies off the screen.
    void ExpectAllOnTheScreen(const QString& step)
    {
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = window->windowType();
            if (!window->isVisible() || type == Qt::Popup || type == Qt::ToolTip)
                continue;
            ++m_seen;
            EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
                << step.toStdString() << ": " << window->windowTitle().toStdString();
        }
    }

    // Runs the step, which opens a modal dialog of that title; checks it and closes it.
    void CheckDialog(const QString& title, const std::function<void()>& step)
    {
        const WhenShown dialog(title, [&](QWidget& shown) {
            ExpectAllOnTheScreen(title);
            shown.close();
        });
        step();
    }

    int m_seen = 0;
};

TEST_F(SmallScreen, TheWindowItsPagesAndItsDialogsLieOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(853, 480));
    AnswerAllOthers(Button::Cancel);
    Start();
    Host().showMaximized(); // as the programs that host the window keep it on the screen
    Settle();
    ExpectAllOnTheScreen("登录");
    for (const function_entry& entry : ListFunctions(BuildFolders())) {
        OpenPage(entry.page, entry.text);
        Settle();
        ExpectAllOnTheScreen(entry.text);
    }
    CheckDialog("交易系统设置", [] { Click("tradeSettings"); });
    ShowAndActivate(Host());
    const WhenShown login("login", [&](QWidget&) {
        ExpectAllOnTheScreen("添加其它帐户");
        Type("account", "10000002");
        Type("password", kPracticePassword);
        Type("verifyCode", Get("verifyPicture").property("code").toString());
        Press(Qt::Key_Return);
    });
    ChooseAccountCommand("添加其它帐户");
    EXPECT_GT(m_seen, 20);
}

} // namespace
