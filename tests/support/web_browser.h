// The real browser in a web pane, for the tests that must see what a page's own script, frame and links do.
#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class WebPane;

// Whether the browser engine can run in this test program. Not under the address checker, which the engine's own
// allocator trips at its first page.
bool RealBrowserRuns();
// Makes every pane that loads from now on use the built browser module.
void UseRealBrowser();
// Loads the address and waits until the main frame has finished. False when it never does.
[[nodiscard]] bool LoadPage(WebPane& pane, const QString& address);
// A user's click at a point of the page, in its own pixels.
void ClickInPage(WebPane& pane, QPoint point);
// A user's key, or keys typed, in the page: at the element that has the focus there.
void PressInPage(WebPane& pane, Qt::Key key);
void TypeInPage(WebPane& pane, const QString& text);
// The engine drops clicks on a new page until it has shown it, which it does not tell. So a click whose only effect is
// a sign is repeated until the sign comes; later clicks then reach the page. False when it never comes.
[[nodiscard]] bool ClickUntil(WebPane& pane, QPoint point, const std::function<bool()>& sign);

// Where a link of that row lies on a page placed as the practice web server places them (practice::WebServer).
QPoint LinkPoint(int row);
// The rows of its scripted.html and framed.html.
enum class PracticeLink { Stock, NewName, Script, Outside, File, Prize, SvgScript, ScriptForm, OutsideForm, Download };
QPoint PracticeLinkPoint(PracticeLink link);
void ClickPracticeLink(WebPane& pane, PracticeLink link);
// On those pages: until the script link, which only says that it was refused, has taken a click.
[[nodiscard]] bool ReadyForClicks(WebPane& pane);
