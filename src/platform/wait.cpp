#include "platform/wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

int waitDepth = 0;
std::vector<std::function<void()>> deferredActions;

class WaitScope {
public:
    WaitScope() { ++waitDepth; }
    ~WaitScope()
    {
        if (--waitDepth > 0)
            return;
        for (auto& action : std::exchange(deferredActions, {}))
            QTimer::singleShot(0, qApp, [action] { RunWhenNotWaiting(action); });
    }
    Q_DISABLE_COPY_MOVE(WaitScope)
};

bool RunLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                  QEventLoop::ProcessEventsFlags flags)
{
    if (condition())
        return true;

    QEventLoop loop;
    bool met = false;
    bool checking = false;
    // A condition may itself run the event loop (a test clicks and waits for the answer): the loop's events do not ask
    // it again while it runs, which would nest a wait in every check until the stack ran out.
    const auto check = [&] {
        if (met || checking)
            return;
        checking = true;
        met = condition();
        checking = false;
        if (met)
            loop.quit();
    };
    // Whenever the events at hand are done; the timer covers conditions that no event announces.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    QTimer poll;
    poll.callOnTimeout(check);
    poll.start(10ms);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec(flags);
    return met || condition();
}

} // namespace

bool RunEventLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return RunLoopUntil(condition, timeout, QEventLoop::AllEvents);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const WaitScope scope;
    return RunEventLoopUntil(condition, timeout);
}

void PumpEvents(EventsLetThrough which)
{
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && !sinceLast.hasExpired(kPumpEventsInterval.count()))
        return;
    PumpEventsNow(which);
    sinceLast.start();
}

void PumpEventsNow(EventsLetThrough which)
{
    const WaitScope scope;
    QCoreApplication::processEvents(which == EventsLetThrough::All ? QEventLoop::AllEvents
                                                                   : QEventLoop::ExcludeUserInputEvents);
}

bool WaitUnseen(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const WaitScope scope;
    return RunLoopUntil(condition, timeout, QEventLoop::ExcludeUserInputEvents);
}

void ShowPainted(QWidget& window)
{
    constexpr auto kMappingTime = 200ms;
    window.show();
    WaitUntil([&] { return window.isHidden() || window.windowHandle()->isExposed(); }, kMappingTime);
    window.repaint();
}

bool IsWaiting()
{
    return waitDepth > 0;
}

void RunWhenNotWaiting(std::function<void()> action)
{
    if (IsWaiting())
        deferredActions.push_back(std::move(action));
    else
        action();
}
