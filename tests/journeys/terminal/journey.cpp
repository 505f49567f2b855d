#include "journeys/terminal/journey.h"

#include "platform/clock.h"
#include "terminal/core/settings/custom_layouts.h"
#include "terminal/quote_session/transport/session_state.h"

#include <QAbstractButton>
#include <QFile>
#include <QMenuBar>

namespace {

void CollectActions(const QMenu& menu, std::vector<QAction*>& actions)
{
    for (QAction* action : menu.actions()) {
        if (action->menu())
            CollectActions(*action->menu(), actions);
        else if (!action->isSeparator())
            actions.push_back(action);
    }
}

} // namespace

TerminalJourney::TerminalJourney(bool start, int securities) : InstalledTest(securities)
{
    EndSession();
    QFile::link(BuiltFile("qx.so"), TestDirectory() + "qx.so");
    if (start)
        Start();
}

void TerminalJourney::Launch(const QStringList& arguments)
{
    if (!m_app.emplace().InitInstance(arguments))
        throw std::runtime_error("The terminal did not start");
}

void TerminalJourney::Start(const QStringList& arguments)
{
    Launch(arguments);
    Frame().showNormal();
    Frame().resize(1280, 720);
    ShowAndActivate(Frame());
    DeliverEvents();
}

void TerminalJourney::Quit()
{
    m_app.reset();
}

void TerminalJourney::Restart()
{
    Quit();
    Start();
}

void TerminalJourney::OpenScreen(const JourneyScreen& screen)
{
    for (const CTerminalView* view : std::vector(g_viewRegistry.Views()))
        if (view->TypeName() != kGridView)
            delete view->parentWidget();
    if (Frame().isFullScreen())
        Frame().ToggleFullScreen();
    ShowAndActivate(Frame());
    Enter("600000");
    Enter(*screen.typed ? QString(screen.typed) : g_customLayouts.at(0).shortName);
}

void TerminalJourney::Enter(const QString& typed)
{
    TypeKeys(typed);
    Press(Qt::Key_Return);
    DeliverEvents();
}

std::vector<QAction*> TerminalJourney::MenuActions() const
{
    std::vector<QAction*> actions;
    for (const QAction* title : Frame().menuBar()->actions()) {
        emit title->menu()->aboutToShow();
        CollectActions(*title->menu(), actions);
    }
    return actions;
}

void TerminalJourney::ChooseMenu(const QString& text) const
{
    for (QAction* action : MenuActions()) {
        if (action->text().section('\t', 0, 0) == text && action->isEnabled()) {
            action->trigger();
            return DeliverEvents();
        }
    }
    throw std::runtime_error("The main menu offers no " + text.toStdString());
}

bool TerminalJourney::InTime(const std::function<bool()>& condition)
{
    return Eventually([&] {
        if (!g_connectDlg)
            Clock::Advance(std::chrono::seconds(1));
        return condition();
    });
}

QString TerminalJourney::Status(const QString& pane)
{
    return Get<QAbstractButton>(pane, g_mainWindow).text();
}

QString TerminalJourney::ViewType()
{
    const CTerminalView* view = g_viewRegistry.ActiveView();
    return view ? view->TypeName() : QString();
}

QString TerminalJourney::CurrentCode()
{
    const stock_code_record* record = g_stockTable->GetRecord(GetActiveViewStock());
    return record ? record->Code() : QString();
}
