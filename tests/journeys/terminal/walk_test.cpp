// Every menu item, tool bar button and typed function, in every view, online and offline.

#include "journeys/terminal/journey.h"
#include "terminal/app/frame/main_toolbar.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/input/function_shortcuts.h"
#include "terminal/core/settings/setting_table.h"

#include <QAction>
#include <QApplication>

namespace {

// These rightly change nothing that shows, in some views or at some moments.
const QStringList kMayFindNothingToDo = {
    // They ask for what is already there.
    "1", ".201", "HQT", ".301", "看盘版面", "保存版面",
    // There is no overlay, no other page, or offline no data.
    "删除所有叠加", "向前翻页", "向后翻页", "区间统计", "分时重播",
    // A quick refresh shows no window, and the market stands still.
    "刷新全部行情"};

class Walk : public TerminalJourney, public testing::WithParamInterface<std::tuple<JourneyScreen, bool>> {
protected:
    Walk()
    {
        AnswerAllOthers(Button::Cancel);
        m_closer.callOnTimeout([this] { CloseWindows(); });
        m_closer.start(1);
        if (!std::get<bool>(GetParam()))
            ChooseMenu("断开行情主站");
    }

    void OpenScreen()
    {
        CloseWindows();
        TerminalJourney::OpenScreen(std::get<JourneyScreen>(GetParam()));
    }

    void Try(const QString& name, const std::function<void()>& step)
    {
        Settle();
        const QStringList state = State();
        const QImage picture = Picture();
        step();
        Settle();
        if (!kMayFindNothingToDo.contains(name) && State() == state && Picture() == picture)
            ADD_FAILURE() << name << " did nothing";
    }

    // `actions` is asked anew for each, since a command may rebuild its menu or its bar.
    void TryEach(const std::function<std::vector<QAction*>()>& actions)
    {
        OpenScreen();
        std::vector<QAction*> all = actions();
        for (size_t i = 0; i < all.size(); ++i) {
            const QString name = all[i]->text().section('\t', 0, 0);
            if (!all[i]->isEnabled() || all[i]->isSeparator() || name == "断开行情主站")
                continue;
            const bool chosenAlready = all[i]->isChecked();
            chosenAlready ? all[i]->trigger() : Try(name, [&] { all[i]->trigger(); });
            DeliverEvents();
            OpenScreen();
            all = actions();
        }
    }

private:
    // The servers share this thread, so they have answered everything once the line stays still for a few turns.
    static void Settle()
    {
        constexpr int kStillTurns = 4;
        for (int still = 0; still < kStillTurns;) {
            const uint32_t bytes = g_bytesSent + g_bytesReceived;
            QCoreApplication::processEvents();
            DeliverEvents();
            still = bytes == g_bytesSent + g_bytesReceived ? still + 1 : 0;
        }
    }

    void CloseWindows()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window != &Frame() && window->windowTitle() != "键盘精灵") {
                ++m_windowsSeen;
                window->close();
            }
        }
    }

    QImage Picture() const { return Frame().centralWidget()->grab().toImage(); }

    QStringList State()
    {
        CloseWindows();
        QStringList state{Frame().windowTitle(), ViewType(), CurrentCode()};
        for (const qsizetype count : {m_windowsSeen, PromptTexts().size(), qsizetype(DesktopRequests().size())})
            state.push_back(QString::number(count));
        for (const auto& [id, command] : g_commands.All())
            state.push_back(g_commands.IsChecked(id) ? command.text : QString());
        for (const Setting& setting : DescribeSettings(g_settings))
            state.push_back(QString::number(setting.Number()));
        return state;
    }

    QTimer m_closer;
    qsizetype m_windowsSeen = 0;
};

TEST_P(Walk, MenuItemsAndButtons)
{
    TryEach([this] {
        auto& bar = Get<CMainToolBar>("toolBar", &Frame());
        bar.UpdateButtons();
        const QList<QAction*> buttons = bar.actions();
        return std::vector(buttons.begin(), buttons.end());
    });
    TryEach([this] { return MenuActions(); });
}

TEST_P(Walk, TypedFunctions)
{
    for (const function_shortcut& shortcut : FunctionShortcuts()) {
        OpenScreen();
        const Command* command = g_commands.Find(FunctionCode{shortcut.kind, shortcut.command});
        const bool chosenAlready = command && g_commands.IsChecked(command->id);
        chosenAlready ? Enter(shortcut.key) : Try(shortcut.key, [&] { Enter(shortcut.key); });
    }
}

INSTANTIATE_TEST_SUITE_P(Views, Walk, testing::Combine(testing::ValuesIn(kJourneyScreens), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<JourneyScreen>(info.param).name) +
                                    (std::get<bool>(info.param) ? "Online" : "Offline");
                         });

} // namespace
