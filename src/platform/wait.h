// Waiting while events go on. Anything may be closed meanwhile: hold it by QPointer.
#pragma once

#include <chrono>
#include <functional>

// Runs the event loop until the condition holds. False when the time ran out or the program is quitting.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

enum class EventsLetThrough { All, AllButTheUsers };
// How often PumpEvents lets events through.
constexpr std::chrono::milliseconds kPumpEventsInterval{30};
// Lets the window answer during long work. Cheap enough to call for every item: it acts about 30 times a second.
// Without the user's events, his keys and clicks wait for a later call.
void PumpEvents(EventsLetThrough which = EventsLetThrough::All);
// As PumpEvents, at every call: for a moment that must not wait its turn, as a window's first paint.
void PumpEventsNow(EventsLetThrough which = EventsLetThrough::All);

// As WaitUntil, but what the user does meanwhile waits its turn: for work that shows a window only when it takes a
// while.
bool WaitUnseen(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class QWidget;
// Shows a window and paints it before returning, for work that lets events through only now and then, or that may end
// before the window's first paint: it would otherwise leave an empty frame on the screen.
void ShowPainted(QWidget& window);

// Whether a WaitUntil or PumpEvents is further up the stack.
bool IsWaiting();
// Runs the action now, or else from the event loop once every wait has unwound. For teardown.
void RunWhenNotWaiting(std::function<void()> action);

// As WaitUntil, for a caller that stands in for the main event loop, as a test does: it does not count as a wait.
bool RunEventLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
