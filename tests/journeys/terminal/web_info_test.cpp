#include "journeys/terminal/journey.h"
#include "platform/web_pane.h"
#include "terminal/info/web_view.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gbk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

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

    EXPECT_EQ(pane.AcceptNavigation(QUrl(Servers().Web().Address("second.html")), true, true), int(WebVerdict::Follow));
    EXPECT_EQ(pane.AcceptNavigation(QUrl("file:///etc/passwd"), true, true), int(WebVerdict::Refuse));
    EXPECT_EQ(pane.AcceptNavigation(QUrl("ftp://127.0.0.1/list"), true, true), int(WebVerdict::Refuse));
    // A frame's command link is refused outright; the main frame's waits for the browser to tell whether the user
    // clicked it.
    EXPECT_EQ(pane.AcceptNavigation(QUrl("http://cmd/1000001"), false, false), int(WebVerdict::Refuse));
    EXPECT_EQ(pane.AcceptNavigation(QUrl("HTTP://CMD/1600000"), true, true), int(WebVerdict::IfClicked));
    pane.OnLinkChecked(QUrl("http://cmd/1000001"), false);
    pane.OnLinkChecked(QUrl("http://cmd/600000"), true); // no market: nothing
    DeliverEvents();
    EXPECT_EQ(ViewType(), kWebView);
    pane.OnLinkChecked(QUrl("HTTP://CMD/1600000"), true);
    ASSERT_TRUE(Eventually([] { return ViewType() == kComView && CurrentCode() == "600000"; }));
    EXPECT_EQ(DesktopRequests().size(), 1U);
}

namespace {

class AdvertJourney : public TerminalJourney {
protected:
    AdvertJourney() : TerminalJourney(false)
    {
        const QString cache = TestDirectory() + "T0002/hq_cache/";
        SaveFile(cache + "neednote.dat", ToGbk(u"[VITAL]\r\nADVERT_BUTTON_NUM=1\r\nADVERT_BUTTON_TXT01=网上开户\r\n"
                                               "ADVERT_BUTTON_URL01=http://127.0.0.1/open\r\n"));
        SaveFile(cache + "needad.dat",
                 ToGbk(u"[AdHead]\r\nAdNum=1\r\nAdMinRandPopTime=2\r\nAdMaxRandPopTime=2\r\n"
                       "[Ad1]\r\nAdName=模拟行情\r\nAdContent=第一行<br>第二行\r\nAdLastTime=20991231\r\n"));
        Start();
    }

    static QWidget* Popup()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "popupAdvert" && window->isVisible())
                return window;
        return nullptr;
    }
};

} // namespace

TEST_F(AdvertJourney, AButtonOpensItsPageAndThePopupsComeUntilTheUserStopsThem)
{
    Click("advert0", &Frame());
    ASSERT_EQ(DesktopRequests().size(), 1U);
    EXPECT_EQ(DesktopRequests()[0].target, "http://127.0.0.1/open");

    Clock::Advance(std::chrono::minutes(2));
    ASSERT_TRUE(Eventually([] { return Popup(); }));
    EXPECT_EQ(Get<QLabel>("popupText", Popup()).text(), "第一行\r\n第二行");
    Screenshot(*Popup(), "popup_advert");
    Click("stopPopups", Popup());
    ASSERT_TRUE(Eventually([] { return !Popup(); }));
    Clock::Advance(std::chrono::minutes(2));
    DeliverEvents();
    EXPECT_FALSE(Popup());
}
