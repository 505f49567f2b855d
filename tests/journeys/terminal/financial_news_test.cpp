#include "journeys/terminal/journey.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/web_pane.h"
#include "support/web_browser.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/info/assist_page.h"
#include "terminal/info/cjzx_view.h"
#include "terminal/info/info_area.h"
#include "terminal/info/news_view.h"
#include "terminal/info/text_pane.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/login/login_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

class FinancialNewsJourney : public TerminalJourney {
protected:
    static CInfoArea& Area() { return dynamic_cast<CCjzxView&>(*g_viewRegistry.ActiveView()).Area(); }
    static QTreeWidget& Titles() { return Get<QTreeWidget>("infoTitles", &Area()); }
    static QString Shown() { return Area().Text().toPlainText(); }
    static void ClickTitle(int row)
    {
        QTreeWidget& titles = Titles();
        titles.scrollToItem(titles.topLevelItem(row));
        QTest::mouseClick(titles.viewport(), Qt::LeftButton, {},
                          titles.visualItemRect(titles.topLevelItem(row)).center());
    }
    [[nodiscard]] static bool ShowsTitles(int count)
    {
        return Eventually([count] { return ViewType() == kCjzxView && Titles().topLevelItemCount() == count; });
    }
    // The assist bar's first information page.
    CInfoArea& InfoPage() const
    {
        for (const CAssisWnd* page : Frame().findChildren<CAssisWnd*>()) {
            if (page->Area() && page->Area()->Area() == 1)
                return *page->Area();
        }
        throw std::runtime_error("The assist bar has no information page");
    }
    static QTabBar& Columns(CInfoArea& area) { return Get<QTabBar>("infoColumns", &area); }
};

} // namespace

TEST_F(FinancialNewsJourney, ColumnsTitlesAndASearchAreReadAndReadAgainWhileTheHostIsAway)
{
    Enter(".7");
    ASSERT_TRUE(ShowsTitles(24));
    EXPECT_EQ(Get<QTabBar>("infoColumns", &Area()).count(), 4);
    EXPECT_EQ(g_cjzxTitles.size(), 24U);
    ClickTitle(5);
    const QString title = Titles().topLevelItem(5)->text(1);
    ASSERT_TRUE(Eventually([&] { return Shown().startsWith(title) && Shown().contains("模拟资讯"); }));
    const QString text = Shown();

    // The first title's text holds a file link, which is only text.
    ClickTitle(0);
    ASSERT_TRUE(Eventually([] { return Shown().contains("file:///etc/passwd"); }));

    Type("infoSearch", "资金流向", &Area());
    Click("infoSearchButton", &Area());
    ASSERT_TRUE(Eventually([] {
        return Titles().topLevelItemCount() > 0 && Titles().topLevelItem(0)->text(1).contains("资金流向") &&
               Shown().contains("模拟资讯");
    }));
    const int found = Titles().topLevelItemCount();
    Screenshot(Frame(), "financial_news");

    // The host goes silent: the column is shown as it was read, with the reason.
    Servers().Information().Options().silent = true;
    QTest::mouseClick(&Get<QTabBar>("infoColumns", &Area()), Qt::LeftButton, {},
                      Get<QTabBar>("infoColumns", &Area()).tabRect(0).center());
    Clock::Advance(std::chrono::seconds(kInfoAnswerSeconds + 1));
    ASSERT_TRUE(
        Eventually([] { return Area().Problem() == "资讯主站没有应答." && Titles().topLevelItemCount() == 24; }));
    ClickTitle(5);
    ASSERT_TRUE(Eventually([&] { return Shown() == text; }));
    // A column that was never read shows nothing but the reason.
    QTest::mouseClick(&Get<QTabBar>("infoColumns", &Area()), Qt::LeftButton, {},
                      Get<QTabBar>("infoColumns", &Area()).tabRect(1).center());
    Clock::Advance(std::chrono::seconds(kInfoAnswerSeconds + 1));
    ASSERT_TRUE(Eventually([] { return Titles().topLevelItemCount() == 0; }));
    EXPECT_EQ(Area().Problem(), "资讯主站没有应答.");

    // A dropped line, likewise; and the recent search runs again from the information menu.
    Servers().Information().Options() = {.dropsLine = true};
    const WhenShown recent("最近检索设置", [](QWidget& dialog) {
        EXPECT_EQ(Get<QTreeWidget>("recentSearches", &dialog).topLevelItem(0)->text(0), "资金流向");
        ClickButton("开始检索", &dialog);
    });
    ChooseMenu("最近检索");
    ASSERT_TRUE(Eventually([] { return Area().Problem() == "与资讯主站的连接中断."; }));
    EXPECT_EQ(Titles().topLevelItemCount(), found);
    EXPECT_EQ(Get<QLineEdit>("infoSearch", &Area()).text(), "资金流向");

    // Offline, the next day's start reads what was read.
    Quit();
    Quotes().Stop();
    const WhenShown dialog("connectDialog", [](QWidget&) { Click("offline"); });
    Start({});
    ASSERT_FALSE(g_isOnline);
    Enter(".7");
    ASSERT_TRUE(ShowsTitles(24));
    EXPECT_EQ(Area().Problem(), "脱机浏览,显示的是以前读到的内容.");
    ClickTitle(5);
    ASSERT_TRUE(Eventually([&] { return Shown() == text; }));
}

TEST_F(FinancialNewsJourney, TheAssistPagesShowTheInformationAreasAndTheConfiguredWebPages)
{
    ChooseMenu("辅助区");
    std::vector<CAssisWnd*> pages;
    for (CAssisWnd* page : Frame().findChildren<CAssisWnd*>())
        pages.insert(pages.begin(), page); // the newest child comes first
    ASSERT_EQ(pages.size(), 5U);
    ASSERT_TRUE(pages[0]->Area());
    ASSERT_TRUE(Eventually([&] { return pages[0]->Area()->Titles().size() == 24; }));
    EXPECT_EQ(Get<QTabBar>("infoColumns", pages[0]->Area()).tabText(0), "今日提示");
    Screenshot(Frame(), "assist_information");

    // The login page's address carries the user's name, never his password.
    ASSERT_TRUE(pages[2]->Pane());
    EXPECT_EQ(pages[2]->Page().url, Servers().Web().Address() + "?user=" + g_sessionUser);
    // An address with the password's digest is never handed to the system's browser, which would show and keep it.
    CAssisWnd guarded({"登录", AssistPageKind::WebWithLogin, false, Servers().Web().Address() + "?p=kqv_md5password"});
    guarded.show();
    ASSERT_TRUE(Eventually([&] { return guarded.findChild<QWidget*>("openInBrowser"); }));
    EXPECT_FALSE(guarded.findChild<QWidget*>("openInBrowser")->isVisible());
    // A new user's name counts on the registration page only.
    const QString userName = g_connectConfig.userName;
    pages[1]->RunCommandLink(QUrl("HTTP://CMD/NEWNAME/other"));
    DeliverEvents();
    // The registration page: its command links run in the terminal once the user clicked them, and nothing else
    // opens.
    CAssisWnd& registration = *pages[3];
    registration.ProcessMsg(UM_PAGE_SELECTED, 0, 0);
    WebPane& pane = *registration.Pane();
    EXPECT_EQ(pane.AcceptNavigation(QUrl("file:///bin/sh"), true, true), int(WebVerdict::Refuse));
    EXPECT_EQ(pane.AcceptNavigation(QUrl(Servers().Web().Address("second.html")), true, true), int(WebVerdict::Follow));
    EXPECT_EQ(pane.AcceptNavigation(QUrl("HTTP://CMD/NEWNAME/practice01"), true, true), int(WebVerdict::IfClicked));
    pane.OnLinkChecked(QUrl("HTTP://CMD/NEWNAME/practice01"), false);
    pane.OnLinkChecked(QUrl("http://cmd/600000"), true);
    DeliverEvents();
    EXPECT_EQ(g_connectConfig.userName, userName);
    // Nothing is recorded unless the user says yes.
    Answer("PRACTICE01", Button::No);
    pane.OnLinkChecked(QUrl("HTTP://CMD/NEWNAME/practice01"), true);
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_EQ(g_connectConfig.userName, userName);
    EXPECT_FALSE(ReadFile(ConnectConfigPath()).value_or(QByteArray()).contains("PRACTICE01"));
    Answer("PRACTICE01", Button::Yes);
    pane.OnLinkChecked(QUrl("HTTP://CMD/NEWNAME/practice01"), true);
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_EQ(g_connectConfig.userName, "PRACTICE01");
    EXPECT_TRUE(ReadFile(ConnectConfigPath()).value_or(QByteArray()).contains("UserName=PRACTICE01"));
    pane.OnLinkChecked(QUrl("http://cmd/1600000"), true);
    ASSERT_TRUE(Eventually([] { return ViewType() == kComView && CurrentCode() == "600000"; }));
}

// The assist bar was shown when the user left, so its information page asks as the frame opens: it shows the host's
// columns and titles once online, asks again what it asked while the line was down, and offline shows what it read.
TEST_F(FinancialNewsJourney, AnInformationPageShownAtTheStartFollowsTheHostOnlineAndOffline)
{
    ChooseMenu("辅助区");
    ASSERT_TRUE(Eventually([&] { return InfoPage().Titles().size() == 24; }));
    Restart();
    ASSERT_TRUE(Eventually([&] { return InfoPage().Titles().size() == 24 && Columns(InfoPage()).count() == 2; }));
    EXPECT_EQ(Columns(InfoPage()).tabText(0), "今日提示");
    EXPECT_EQ(InfoPage().Problem(), "");

    // Asked while the line is down, a column never read has nothing to show; back online, the page asks again.
    Quotes().Stop();
    ASSERT_TRUE(Eventually([] { return !g_isOnline; }));
    QTest::mouseClick(&Columns(InfoPage()), Qt::LeftButton, {}, Columns(InfoPage()).tabRect(1).center());
    ASSERT_TRUE(Eventually([&] { return InfoPage().Problem() == "脱机浏览,显示的是以前读到的内容."; }));
    EXPECT_TRUE(InfoPage().Titles().empty());
    Servers().Information().Publish(912, "盘后观点", "模拟资讯");
    Quotes().Start();
    ASSERT_TRUE(InTime([&] { return g_isOnline && InfoPage().Titles().size() == 25; }));
    EXPECT_EQ(InfoPage().Titles().front().title.Text(), "盘后观点");
    EXPECT_EQ(InfoPage().Problem(), "");
    EXPECT_EQ(Columns(InfoPage()).currentIndex(), 1);

    // Offline, the next start shows the columns and titles read before.
    Quit();
    Quotes().Stop();
    const WhenShown dialog("connectDialog", [](QWidget&) { Click("offline"); });
    Start({});
    ASSERT_FALSE(g_isOnline);
    ASSERT_TRUE(Eventually([&] { return InfoPage().Titles().size() == 24; }));
    EXPECT_EQ(Columns(InfoPage()).tabText(1), "机构观点");
    EXPECT_EQ(InfoPage().Problem(), "脱机浏览,显示的是以前读到的内容.");
}

// Twenty megabytes from the host are refused while they come; the title stays, with the reason.
TEST_F(FinancialNewsJourney, AnOverlongTextIsRefusedWithItsReason)
{
    Servers().Information().Publish(901, "超长资讯", QString(20 * 1024 * 1024, u'x'));
    Enter(".7");
    ASSERT_TRUE(ShowsTitles(25));
    ClickTitle(0);
    ASSERT_TRUE(Eventually([] { return Area().Problem() == "资讯主站的回答过长,没有采用."; }));
    EXPECT_TRUE(Shown().startsWith("超长资讯")) << Shown();
    EXPECT_TRUE(Shown().contains("资讯主站的回答过长,没有采用."));
}

// In the real browser: the page's script, a click on a button whose script goes there, and the user's click on the
// link.
TEST_F(FinancialNewsJourney, TheRegistrationPageRecordsANameOnlyFromTheUsersClickAndHisYes)
{
    if (!RealBrowserRuns())
        GTEST_SKIP() << "The browser engine does not run under the address checker";
    UseRealBrowser();
    const QByteArray config = ReadFile(ConnectConfigPath()).value_or(QByteArray());
    CAssisWnd registration({"注册", AssistPageKind::Registration, false, Servers().Web().Address("scripted.html")});
    registration.resize(640, 400);
    registration.show();
    WebPane& pane = *registration.Pane();
    ASSERT_TRUE(Eventually([&] { return pane.Notice().contains("http://cmd/NEWNAME/PWNED"); }));
    ASSERT_TRUE(ReadyForClicks(pane));
    ClickPracticeLink(pane, PracticeLink::Prize);
    ASSERT_TRUE(Eventually([&] { return pane.Notice().contains("http://cmd/NEWNAME/PRIZE"); }));
    EXPECT_EQ(ReadFile(ConnectConfigPath()).value_or(QByteArray()), config);

    Answer("PRACTICE02", Button::Yes);
    ClickPracticeLink(pane, PracticeLink::NewName);
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_EQ(g_connectConfig.userName, "PRACTICE02");
}

TEST_F(FinancialNewsJourney, TheFramesCodesShowNewsFunctionsColumnsAndTitles)
{
    Enter(".7");
    ASSERT_TRUE(ShowsTitles(24));
    CTerminalView* view = g_viewRegistry.ActiveView();
    SendMsg(view, UM_CJZX_SHOW, kFirstCjzxTitle + 7);
    ASSERT_TRUE(
        Eventually([] { return Shown().startsWith(g_cjzxTitles[7].title.Text()) && Shown().contains("模拟资讯"); }));
    // Beyond the titles, and a code read as unsigned: nothing.
    for (const MsgParam code : {MsgParam(kFirstCjzxTitle + kMaxInfoTitles), MsgParam(-1), MsgParam(-100000000)})
        SendMsg(view, UM_CJZX_SHOW, code);
    EXPECT_TRUE(Shown().startsWith(g_cjzxTitles[7].title.Text()));
    SendMsg(view, UM_CJZX_SHOW, 903);
    ASSERT_TRUE(Eventually(
        [] { return Titles().topLevelItemCount() == 24 && Titles().topLevelItem(0)->text(1).startsWith("行业动态"); }));
    SendMsg(view, UM_CJZX_SHOW, 965);
    EXPECT_TRUE(Eventually([] { return ViewType() == kNewsView; }));
}
