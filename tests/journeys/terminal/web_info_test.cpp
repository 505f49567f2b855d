#include "journeys/terminal/journey.h"
#include "platform/web_pane.h"
#include "terminal/info/web_view.h"

#include <QAbstractButton>

namespace {

using WebInfoJourney = TerminalJourney;

} // namespace

// The browser itself is not part of the tests, which run without a display; the pane offers the system's browser
// in its place, and the questions that the browser asks before every navigation are asked here directly.
TEST_F(WebInfoJourney, TheViewShowsTheServersPageAndTurnsOnlyCommandLinksIntoStocks)
{
    ChooseMenu("网站资讯");
    ASSERT_TRUE(Eventually([] { return ViewType() == kWebView; }));
    auto& view = dynamic_cast<CIEBrowserView&>(*g_viewRegistry.ActiveView());
    WebPane& pane = view.Pane();
    EXPECT_EQ(pane.Address().toString(), Servers().Web().Address());
    for (const int command : {CMD_WEB_BACK, CMD_WEB_FORWARD, CMD_WEB_STOP, CMD_WEB_REFRESH})
        EXPECT_TRUE(g_commands.Run(command)) << command;
    Click("openInBrowser", &view);
    ASSERT_EQ(DesktopRequests().size(), 1U);
    EXPECT_EQ(DesktopRequests()[0].target, Servers().Web().Address());

    EXPECT_TRUE(pane.AcceptNavigation(QUrl(Servers().Web().Address("second.html"))));
    EXPECT_FALSE(pane.AcceptNavigation(QUrl("file:///etc/passwd")));
    EXPECT_FALSE(pane.AcceptNavigation(QUrl("ftp://127.0.0.1/list")));
    EXPECT_FALSE(pane.AcceptNavigation(QUrl("http://cmd/600000"))); // no market: nothing
    EXPECT_FALSE(pane.AcceptNavigation(QUrl("HTTP://CMD/1600000")));
    ASSERT_TRUE(Eventually([] { return ViewType() == kComView && CurrentCode() == "600000"; }));
    EXPECT_EQ(DesktopRequests().size(), 1U);
}
