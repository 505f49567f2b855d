#include "platform/web_pane.h"

#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/wait.h"
#include "practice/web/hostile_site.h"
#include "practice/web/logging_host.h"
#include "practice/web/web_server.h"
#include "support/environment.h"
#include "support/ui.h"
#include "support/web_browser.h"

#include <QFile>
#include <QLabel>
#include <QTcpServer>
#include <QUdpSocket>

#include <csignal>

namespace {

struct NavigationCase {
    const char* address;
    bool linkClicked;
    bool mainFrame;
    WebVerdict verdict;
};

} // namespace

TEST(WebPaneNavigation, OnlyTheSitesPagesAreFollowedAndAClickDecidesTheRest)
{
    WebPane pane;
    pane.onCommandLink = [](const QUrl&) {};
    pane.Navigate(QUrl("http://127.0.0.1/index.html"));
    using enum WebVerdict;
    const NavigationCase cases[] = {
        {"http://127.0.0.1/second.html", true, true, Follow},
        {"https://127.0.0.1/a", false, true, Follow},      // the same host on the web's own port, by a redirect
        {"https://127.0.0.1:8443/a", false, true, Refuse}, // another port of that machine
        {"http://other.example/a", false, false, Refuse},  // nor does a frame show another site
        {"http://other.example/a", true, true, IfClicked}, // in the system's browser, if the user clicked it
        {"http://other.example/a", false, true, Refuse},   // a form, a redirect, a script's window
        {"HTTP://CMD/1600000", true, true, IfClicked},
        {"http://cmd/1600000", true, false, Refuse}, // from a frame
        {"http://cmd/1600000", false, true, Refuse}, // a form or a redirect
        {"file:///etc/passwd", true, true, Refuse},
        {"ftp://127.0.0.1/x", true, true, Refuse},
        {"javascript:alert(1)", true, true, Refuse},
        {"mailto:a@b.c", true, true, Refuse},
        {"file:///etc/passwd", false, false, Refuse},
    };
    for (const auto& [address, linkClicked, mainFrame, verdict] : cases)
        EXPECT_EQ(pane.AcceptNavigation(QUrl(address), linkClicked, mainFrame), int(verdict))
            << address << " " << linkClicked << mainFrame;
}

namespace {

// Goes on to inner/next.htm, naming after "#" what it could show and read.
constexpr char kReadingPage[] = R"(<link rel="stylesheet" href="style.css"><img id="picture" src="picture.svg">
<script>
addEventListener('load', function () {
    var seen = [];
    if (document.getElementById('picture').naturalWidth > 0)
        seen.push('picture');
    if (getComputedStyle(document.body).color === 'rgb(1, 2, 3)')
        seen.push('style');
    function done() { location.href = 'inner/next.htm#' + seen.join('+'); }
    var request = new XMLHttpRequest();
    request.onload = function () { seen.push('read:' + request.responseText); done(); };
    request.onerror = done;
    try {
        request.open('GET', '../secret.txt');
        request.send();
    } catch (error) {
        done();
    }
});
</script>)";

// A folder of local pages, as the quote server leaves an advert's: site/ in the test's directory, with a file beside
// it, a folder whose name begins alike, and a name inside that is a link to the file outside.
QString LocalSite()
{
    const QString outside = TestDirectory() + "secret.txt";
    const QString site = TestDirectory() + "site/";
    const auto placed = [](int row, const char* address) { // where LinkPoint(row) clicks
        return QString("<a href=\"%1\" style=\"position:absolute;left:8px;top:%2px;width:240px;height:24px\">%1</a>")
            .arg(address)
            .arg(practice::WebServer::kFirstLinkTop + row * practice::WebServer::kLinkPitch);
    };
    const std::pair<QString, QString> files[] = {
        {outside, "secret"},
        {TestDirectory() + "site2/other.htm", "<p>other</p>"},
        {site + "second.htm", "<p>second</p>"},
        {site + "inner/next.htm", "<p>next</p>"},
        {site + "style.css", "body { color: rgb(1, 2, 3); }"},
        {site + "picture.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>"},
        {site + "scripted.htm",
         "<script>addEventListener('load', function () { setTimeout(function () { location.href = "
         "'../secret.txt'; }); });</script>"},
        {site + "framed.htm", "<iframe src=\"../site2/other.htm\"></iframe>"},
        {site + "linked.htm", placed(0, "outside.htm") + placed(1, "inner/next.htm")},
        {site + "reading.htm", kReadingPage},
    };
    for (const auto& [path, text] : files)
        SaveFile(path, text.toUtf8());
    QFile::link(outside, site + "outside.htm");
    return site;
}

} // namespace

// Neither a link, a script nor a frame leads out, by ".." or by a link on the disk; to the net it goes as any page.
TEST(WebPaneNavigation, ALocalPageKeepsToItsFolderAndTheFoldersBeneathIt)
{
    const QString site = LocalSite();
    WebPane pane;
    pane.Navigate(QUrl::fromLocalFile(site + "linked.htm"));
    using enum WebVerdict;
    const NavigationCase cases[] = {
        {"second.htm", true, true, Follow},
        {"inner/next.htm", false, true, Follow}, // by the page's script
        {"inner/next.htm", false, false, Follow},
        {"inner/../second.htm", true, true, Follow},
        {"../secret.txt", true, true, Refuse},
        {"../secret.txt", false, true, Refuse},
        {"../secret.txt", false, false, Refuse},
        {"inner/../../secret.txt", true, true, Refuse},
        {"../site2/other.htm", false, false, Refuse},
        {"outside.htm", true, true, Refuse},
        {"file:///etc/passwd", false, true, Refuse},
        {"http://127.0.0.1/open", true, true, IfClicked}, // the firm's site, in the system's browser
        {"http://127.0.0.1/open", false, false, Refuse},
    };
    for (const auto& [address, linkClicked, mainFrame, verdict] : cases) {
        const QUrl url = QUrl(address).isRelative() ? QUrl::fromLocalFile(site + address) : QUrl(address);
        EXPECT_EQ(pane.AcceptNavigation(url, linkClicked, mainFrame), int(verdict))
            << address << " " << linkClicked << mainFrame;
    }
    // What it loads without going there: pictures, styles and scripts of its site, and nothing else of the disk.
    EXPECT_TRUE(pane.AcceptRequest(QUrl::fromLocalFile(site + "inner/../picture.svg")));
    EXPECT_FALSE(pane.AcceptRequest(QUrl::fromLocalFile(site + "outside.htm")));
    // A frame's attempt is told too.
    pane.AcceptNavigation(QUrl::fromLocalFile(site + "../site2/other.htm"), false, false);
    EXPECT_TRUE(pane.Notice().endsWith("site2/other.htm:本地网页只能打开它所在文件夹里的文件.")) << pane.Notice();
}

// What the browser answers about the user's click decides what happens; the pane says what it refused and why.
TEST(WebPaneNavigation, AClickedLinkRunsOrLeavesAndAnythingElseIsRefusedAloud)
{
    WebPane pane;
    std::vector<QUrl> commands;
    pane.onCommandLink = [&](const QUrl& address) { commands.push_back(address); };
    pane.Navigate(QUrl("http://127.0.0.1/index.html"));

    pane.OnLinkChecked(QUrl("http://cmd/NEWNAME/PWNED"), false);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(pane.Notice(), "没有执行 http://cmd/NEWNAME/PWNED:网页未经点击要执行终端的功能.");
    pane.OnLinkChecked(QUrl("http://cmd/1600000"), true);
    EXPECT_EQ(commands, std::vector<QUrl>{QUrl("http://cmd/1600000")});

    pane.OnLinkChecked(QUrl("http://other.example/a"), false);
    EXPECT_EQ(pane.Notice(), "没有打开 http://other.example/a:网页要自行转到别的网站.");
    EXPECT_TRUE(DesktopRequests().empty());
    pane.OnLinkChecked(QUrl("http://other.example/a"), true);
    ASSERT_EQ(DesktopRequests().size(), 1U);
    EXPECT_EQ(DesktopRequests()[0].kind, DesktopRequest::Browse);
    EXPECT_EQ(DesktopRequests()[0].target, "http://other.example/a");
    EXPECT_EQ(pane.Notice(), "http://other.example/a 不在本网站上,已在系统的浏览器中打开.");

    EXPECT_EQ(pane.AcceptNavigation(QUrl("file:///etc/passwd"), true, true), int(WebVerdict::Refuse));
    EXPECT_EQ(pane.Notice(), "没有打开 file:///etc/passwd:网页里只能打开 http 或 https 网址.");
    pane.OnLinkRefused(QUrl("javascript:"));
    EXPECT_EQ(pane.Notice(), "没有执行这个 javascript 链接:网页里只能打开 http 或 https 网址.");
    // A click puts it away.
    pane.show();
    Click("webNotice", &pane);
    EXPECT_EQ(pane.Notice(), "");
    pane.OnLinkRefused(QUrl("javascript:"));
    // The next page of the site clears it.
    EXPECT_EQ(pane.AcceptNavigation(QUrl("http://127.0.0.1/second.html"), true, true), int(WebVerdict::Follow));
    EXPECT_EQ(pane.Notice(), "");
}

// Without the browser module the pane offers the system's browser, and says so when there is none either.
TEST(WebPaneNavigation, WithoutABrowserThePaneSaysWhyThePageIsNotShown)
{
    SetWebModule(TestDirectory() + "missing.so");
    WebPane pane;
    pane.Navigate(QUrl("http://127.0.0.1/index.html"));
    pane.show();
    DeliverEvents();
    Click("openInBrowser", &pane);
    ASSERT_EQ(DesktopRequests().size(), 1U);
    EXPECT_EQ(DesktopRequests()[0].target, "http://127.0.0.1/index.html");
    EXPECT_EQ(pane.Notice(), "");

    SetDesktopHandler([](const DesktopRequest& request) { return request.kind != DesktopRequest::Browse; });
    for (const char* variable : {"BROWSER", "DEFAULT_BROWSER", "SNAP"})
        qunsetenv(variable);
    qputenv("PATH", "");
    Click("openInBrowser", &pane);
    EXPECT_EQ(pane.Notice(), "没有打开 http://127.0.0.1/index.html:系统没有可用的浏览器.");
}

// A form goes where its page says, whoever sends it: the words say what was refused, not who did it.
TEST(WebPaneNavigation, AFormOrADownloadIsRefusedInWordsForWhatItIs)
{
    WebPane pane;
    pane.onCommandLink = [](const QUrl&) {};
    pane.Navigate(QUrl("http://127.0.0.1/index.html"));
    using enum WebVerdict;
    const struct {
        const char* address;
        bool mainFrame;
        WebVerdict verdict;
        const char* notice;
    } cases[] = {
        {"http://127.0.0.1/login.html", true, Follow, ""},
        {"http://other.example/login", true, Refuse,
         "没有提交表单到 http://other.example/login:表单里填写的内容只能送到本网站."},
        {"http://other.example/login", false, Refuse, // from a frame too
         "没有提交表单到 http://other.example/login:表单里填写的内容只能送到本网站."},
        {"http://cmd/1600000", true, Refuse, "没有执行 http://cmd/1600000:表单不能执行终端的功能."},
        {"file:///etc/passwd", true, Refuse, "没有提交表单到 file:///etc/passwd:网页里只能打开 http 或 https 网址."},
    };
    for (const auto& [address, mainFrame, verdict, notice] : cases) {
        pane.OnLinkRefused(QUrl("javascript:")); // a notice that each case replaces or clears
        EXPECT_EQ(pane.AcceptFormSubmission(QUrl(address), mainFrame), int(verdict)) << address << " " << mainFrame;
        EXPECT_EQ(pane.Notice(), notice) << address;
    }
    pane.OnDownloadRefused(QUrl("http://127.0.0.1/report.csv"));
    EXPECT_EQ(pane.Notice(), "没有下载 http://127.0.0.1/report.csv:网页里不能下载文件.");
}

// Whatever the scheme, case or final dot says, "cmd" is the program's own host: never looked up, never browsed.
TEST(WebPaneNavigation, EveryFormOfACommandAddressIsOne)
{
    for (const char* address : {"http://cmd/1600000", "HTTP://CMD/1600000", "https://cmd/1600000",
                                "http://cmd./1600000", "HTTPS://CMD./1600000", "http://cmd:80/1600000"})
        EXPECT_TRUE(IsCommandAddress(QUrl(address))) << address;
    for (const char* address : {"http://cmd.example/1600000", "http://127.0.0.1/cmd/1600000", "ftp://cmd/1600000"})
        EXPECT_FALSE(IsCommandAddress(QUrl(address))) << address;

    WebPane pane;
    std::vector<QUrl> commands;
    pane.onCommandLink = [&](const QUrl& address) { commands.push_back(address); };
    pane.Navigate(QUrl("http://127.0.0.1/index.html"));
    EXPECT_EQ(pane.AcceptNavigation(QUrl("https://cmd/1600000"), true, true), int(WebVerdict::IfClicked));
    EXPECT_EQ(pane.AcceptNavigation(QUrl("http://cmd./1600000"), false, false), int(WebVerdict::Refuse));
    EXPECT_EQ(pane.Notice(), "没有执行 http://cmd./1600000:网页未经点击要执行终端的功能.");
    EXPECT_FALSE(pane.AcceptRequest(QUrl("https://cmd/1600000")));
    pane.OnLinkChecked(QUrl("https://cmd/1600000"), true);
    pane.OnLinkChecked(QUrl("http://cmd./1600000"), true);
    // The program reads them as the one form that it knows.
    EXPECT_EQ(commands, (std::vector<QUrl>{QUrl("http://cmd/1600000"), QUrl("http://cmd/1600000")}));
    EXPECT_TRUE(DesktopRequests().empty());

    pane.onCommandLink = nullptr;
    pane.OnLinkChecked(QUrl("https://cmd/1600000"), true);
    EXPECT_TRUE(DesktopRequests().empty());
    pane.Navigate(QUrl("https://cmd./1600000"));
    EXPECT_EQ(pane.Notice(), "没有执行 https://cmd./1600000:这里不能执行终端的功能.");
}

// Each refusal says what was refused, several in a row can all be read, and the user's own command puts them away.
TEST(WebPaneNavigation, NoticesSayWhatWasRefusedAndGoWithTheUsersOwnAct)
{
    WebPane pane;
    QString noticeAtCommand = "none";
    pane.onCommandLink = [&](const QUrl&) { noticeAtCommand = pane.Notice(); };
    pane.Navigate(QUrl("http://127.0.0.1/index.html"));
    const auto shown = [&] { return pane.findChild<QLabel*>("webNotice")->text(); };

    pane.OnFormRefused(QUrl("javascript:"));
    EXPECT_EQ(pane.Notice(), "没有执行这个 javascript 表单:网页里只能打开 http 或 https 网址.");
    pane.OnFormRefused(QUrl("file:///etc/passwd"));
    EXPECT_EQ(pane.Notice(), "没有提交表单到 file:///etc/passwd:网页里只能打开 http 或 https 网址.");
    pane.OnLinkClickedInFrame(QUrl("http://cmd/1600000"));
    EXPECT_EQ(pane.AcceptNavigation(QUrl("http://cmd/1600000"), true, false), int(WebVerdict::Refuse));
    EXPECT_EQ(pane.Notice(), "没有执行 http://cmd/1600000:网页框架里的链接不能执行终端的功能.");
    // Only that click: the frame's next attempt is its own.
    pane.AcceptNavigation(QUrl("http://cmd/1600000"), true, false);
    EXPECT_EQ(pane.Notice(), "没有执行 http://cmd/1600000:网页未经点击要执行终端的功能.");
    EXPECT_EQ(shown(), "没有执行这个 javascript 表单:网页里只能打开 http 或 https 网址.\n"
                       "没有提交表单到 file:///etc/passwd:网页里只能打开 http 或 https 网址.\n"
                       "没有执行 http://cmd/1600000:网页框架里的链接不能执行终端的功能.\n"
                       "没有执行 http://cmd/1600000:网页未经点击要执行终端的功能.");

    pane.OnLinkChecked(QUrl("http://cmd/1600000"), true);
    EXPECT_EQ(noticeAtCommand, "");
    EXPECT_EQ(shown(), "");
}

// A small pane, such as the assist bar's at a large scale, keeps half of itself for the page: the newest notices that
// fit are shown, and the others again once it is large enough.
TEST(WebPaneNavigation, NoticesLeaveASmallPaneHalfOfItsPage)
{
    WebPane pane;
    pane.resize(640, 480);
    pane.Navigate(QUrl("http://127.0.0.1/index.html"));
    pane.show();
    const auto* notice = pane.findChild<QLabel*>("webNotice");
    for (int port = 1; port <= 6; ++port)
        pane.AcceptRequest(QUrl(QString("http://127.0.0.1:%1/").arg(port)));
    EXPECT_EQ(notice->text().count('\n'), 5);

    pane.resize(640, 3 * notice->height() / 2);
    EXPECT_LE(notice->height(), pane.height() / 2);
    EXPECT_TRUE(notice->text().endsWith("没有连接 http://127.0.0.1:6:网页只能与本网站通信."));
    EXPECT_LT(notice->text().count('\n'), 5);
    pane.resize(640, 480);
    EXPECT_EQ(notice->text().count('\n'), 5);
}

namespace {

class RealWebPane : public testing::Test {
protected:
    void SetUp() override
    {
        if (!RealBrowserRuns())
            GTEST_SKIP() << "The browser engine does not run under the address checker";
    }

    RealWebPane()
    {
        UseRealBrowser();
        m_server.Listen();
        m_pane.onCommandLink = [this](const QUrl& address) { commands.push_back(address.toString()); };
        // Tall enough for the last row of links with a notice of two lines under the page.
        m_pane.resize(640, 480);
    }

    // Waits for the notice that names the address.
    bool Refused(const QString& address)
    {
        return Eventually([&] { return m_pane.Notice().contains(address); });
    }

    practice::WebServer m_server;
    WebPane m_pane;
    std::vector<QString> commands;
};

} // namespace

TEST_F(RealWebPane, AScriptOrAFrameRunsNoCommandAndOnlyTheUsersClickDoes)
{
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("scripted.html")));
    ASSERT_TRUE(Refused("http://cmd/NEWNAME/PWNED"));
    ASSERT_TRUE(ReadyForClicks(m_pane));
    ClickPracticeLink(m_pane, PracticeLink::Prize); // a button whose script goes to a command link on the user's click
    ASSERT_TRUE(Refused("http://cmd/NEWNAME/PRIZE"));
    EXPECT_TRUE(commands.empty());
    ClickPracticeLink(m_pane, PracticeLink::Stock);
    ASSERT_TRUE(Eventually([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<QString>{"http://cmd/1600000"});

    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("framed.html")));
    ASSERT_TRUE(Refused("http://cmd/1000001"));
    ASSERT_TRUE(ReadyForClicks(m_pane));
    ClickPracticeLink(m_pane, PracticeLink::NewName);
    ASSERT_TRUE(Eventually([&] { return commands.size() == 2; }));
    EXPECT_EQ(commands.back(), "http://cmd/NEWNAME/practice02");
}

TEST_F(RealWebPane, LinksToOtherSchemesAndSitesStayOutOfThePane)
{
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("framed.html")));
    ASSERT_TRUE(ReadyForClicks(m_pane));
    for (const PracticeLink script : {PracticeLink::SvgScript, PracticeLink::ScriptForm}) {
        Click("webNotice", &m_pane); // puts the last one away
        ClickPracticeLink(m_pane, script);
        ASSERT_TRUE(Refused("javascript")) << int(script);
    }
    ClickPracticeLink(m_pane, PracticeLink::File);
    ASSERT_TRUE(Refused("file:///etc/passwd"));
    ClickPracticeLink(m_pane, PracticeLink::Outside);
    const QString outside = QString("http://localhost:%1/second.html").arg(m_server.Port());
    ASSERT_TRUE(Eventually([&] { return !DesktopRequests().empty(); }));
    EXPECT_EQ(DesktopRequests()[0].target, outside);
    EXPECT_TRUE(m_pane.Notice().contains("已在系统的浏览器中打开"));
    // The page is still the one that was loaded, body and all: the link's script never ran.
    ClickPracticeLink(m_pane, PracticeLink::Stock);
    ASSERT_TRUE(Eventually([&] { return !commands.empty(); }));
    EXPECT_EQ(m_pane.CurrentAddress().toString(), m_server.Address("framed.html"));
}

TEST_F(RealWebPane, AFormToAnotherSiteAndADownloadAreRefusedAndSaySo)
{
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("scripted.html")));
    ASSERT_TRUE(ReadyForClicks(m_pane));
    // The notice above shrinks the page as it comes, and the engine may drop a click meanwhile: each is repeated
    // until the page has taken it, which a refusal shows.
    const QString outside = QString("http://localhost:%1/login.html").arg(m_server.Port());
    ASSERT_TRUE(ClickUntil(m_pane, PracticeLinkPoint(PracticeLink::OutsideForm),
                           [&] { return m_pane.Notice().contains(outside); }));
    EXPECT_EQ(m_pane.Notice(), "没有提交表单到 " + outside + ":表单里填写的内容只能送到本网站.");
    ASSERT_TRUE(ClickUntil(m_pane, PracticeLinkPoint(PracticeLink::Download),
                           [&] { return m_pane.Notice().contains("report.csv"); }));
    EXPECT_EQ(m_pane.Notice(), "没有下载 " + m_server.Address("report.csv") + ":网页里不能下载文件.");
    EXPECT_TRUE(DesktopRequests().empty());
    EXPECT_EQ(m_pane.CurrentAddress().toString(), m_server.Address("scripted.html"));
}

TEST_F(RealWebPane, ALocalPageLeavesItsFolderNeitherByScriptNorFrameNorLink)
{
    const QString site = LocalSite();
    ASSERT_TRUE(LoadPage(m_pane, QUrl::fromLocalFile(site + "scripted.htm").toString()));
    ASSERT_TRUE(Refused("secret.txt"));
    ASSERT_TRUE(LoadPage(m_pane, QUrl::fromLocalFile(site + "framed.htm").toString()));
    ASSERT_TRUE(Refused("site2/other.htm"));

    ASSERT_TRUE(LoadPage(m_pane, QUrl::fromLocalFile(site + "linked.htm").toString()));
    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(0), [&] { return m_pane.Notice().contains("outside.htm"); }));
    EXPECT_EQ(m_pane.CurrentAddress().fileName(), "linked.htm");
    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(1), [&] { return m_pane.CurrentAddress().fileName() == "next.htm"; }));
}

// Its own pictures and styles still show, but its script reads no file outside its folder.
TEST_F(RealWebPane, ALocalPageShowsItsPicturesButReadsNoOtherFile)
{
    const QString site = LocalSite();
    ASSERT_TRUE(LoadPage(m_pane, QUrl::fromLocalFile(site + "reading.htm").toString()));
    ASSERT_TRUE(Eventually([&] { return m_pane.CurrentAddress().fileName() == "next.htm"; }));
    EXPECT_EQ(m_pane.CurrentAddress().fragment(), "picture+style");
}

namespace {

// A key pressed in the page, until the sign comes: the engine drops keys as it drops clicks on a new page.
bool PressUntil(WebPane& pane, Qt::Key key, const std::function<bool()>& sign)
{
    return Eventually([&] {
        PressInPage(pane, key);
        return RunEventLoopUntil(sign, std::chrono::milliseconds(500));
    });
}

bool Requested(const practice::WebServer& server, const char* part)
{
    return std::ranges::any_of(server.Targets(), [&](const QByteArray& target) { return target.contains(part); });
}

} // namespace

// The page puts the focus on a command link and the user presses Enter elsewhere: the page chose, not the user. A
// link that he moved to himself takes his key.
TEST_F(RealWebPane, EnterRunsOnlyALinkThatTheUserMovedTo)
{
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("focusing.html")));
    const QPoint blank(400, 20);
    ASSERT_TRUE(ClickUntil(m_pane, blank, [] { return true; }));
    ASSERT_TRUE(
        PressUntil(m_pane, Qt::Key_Return, [&] { return !commands.empty() || m_pane.Notice().contains("1600000"); }));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(m_pane.Notice(), "没有执行 http://cmd/1600000:网页未经点击要执行终端的功能.");

    // From the link that the page chose to the next and back: the user's own move.
    PressInPage(m_pane, Qt::Key_Tab);
    PressInPage(m_pane, Qt::Key_Backtab);
    ASSERT_TRUE(PressUntil(m_pane, Qt::Key_Return, [&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<QString>{"http://cmd/1600000"});
}

// What is typed reaches no other site, whatever the page's script sends it by, nor does the page's own picture from
// there come; the notice names only the site that was refused, once.
TEST_F(RealWebPane, NothingTypedLeavesForAnotherSite)
{
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("stealing.html")));
    EXPECT_FALSE(Requested(m_server, "/picture.svg"));
    const QString other = QString("http://localhost:%1").arg(m_server.Port());
    ASSERT_TRUE(Eventually([&] {
        ClickInPage(m_pane, LinkPoint(0));
        TypeInPage(m_pane, "zhang");
        return RunEventLoopUntil([&] { return m_pane.Notice().contains(other) || Requested(m_server, "stolen"); },
                                 std::chrono::milliseconds(500));
    }));
    EXPECT_EQ(m_pane.Notice(), "没有连接 " + other + ":网页只能与本网站通信.");

    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(2), [&] { return Requested(m_server, "/done.html"); }));
    EXPECT_EQ(m_pane.Notice(), "没有连接 " + other + ":网页只能与本网站通信.");
    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(3), [&] { return m_pane.Notice().contains("没有提交表单"); }));
    EXPECT_FALSE(Requested(m_server, "stolen")) << m_server.Targets().join(' ').toStdString();
    EXPECT_FALSE(Requested(m_server, "/login.html"));
}

// A local page, such as an advert's, reaches nothing of the net, neither a picture nor what its script sends, and the
// notice tells.
TEST_F(RealWebPane, ALocalPageReachesNoOtherSiteAndHearsWhy)
{
    const QString page = LocalSite() + "sending.htm";
    SaveFile(page, QString("<img src=\"%1\"><script>addEventListener('load', function () {"
                           " fetch('%2', {mode: 'no-cors'}).catch(function () {});"
                           " navigator.sendBeacon('%2', 'typed'); });</script>")
                       .arg(m_server.Address("picture.svg"), m_server.Address("stolen-by-advert"))
                       .toUtf8());
    ASSERT_TRUE(LoadPage(m_pane, QUrl::fromLocalFile(page).toString()));
    const QString other = QString("http://127.0.0.1:%1").arg(m_server.Port());
    ASSERT_TRUE(Refused(other));
    EXPECT_EQ(m_pane.Notice(), "没有连接 " + other + ":网页只能与本网站通信.");
    EXPECT_FALSE(Requested(m_server, "/picture.svg"));
    EXPECT_FALSE(Requested(m_server, "stolen")) << m_server.Targets().join(' ').toStdString();

    // Nor does its frame show another site's page.
    const QString framing = LocalSite() + "framing.htm";
    SaveFile(framing, QString("<iframe src=\"%1\"></iframe>").arg(m_server.Address("second.html")).toUtf8());
    Click("webNotice", &m_pane);
    ASSERT_TRUE(LoadPage(m_pane, QUrl::fromLocalFile(framing).toString()));
    ASSERT_TRUE(Refused(other));
    EXPECT_FALSE(Requested(m_server, "/second.html"));
}

// A page that writes its document anew keeps the watch over its links.
TEST_F(RealWebPane, ARewrittenPageKeepsTheWatchOverItsLinks)
{
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("rewritten.html")));
    ASSERT_TRUE(ReadyForClicks(m_pane));
    EXPECT_EQ(m_pane.Notice(), "没有执行这个 javascript 链接:网页里只能打开 http 或 https 网址.");
    ClickPracticeLink(m_pane, PracticeLink::File);
    ASSERT_TRUE(Refused("file:///etc/passwd"));
    ClickPracticeLink(m_pane, PracticeLink::Stock);
    ASSERT_TRUE(Eventually([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<QString>{"http://cmd/1600000"});
}

// What a page would open in a window of its own shows in the pane or nowhere; the page and its history stay.
TEST_F(RealWebPane, AWindowThatThePageOpensLeavesThePageAsItWas)
{
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("opening.html")));
    const QString outside = QString("http://localhost:%1/second.html").arg(m_server.Port());
    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(0), [&] { return m_pane.Notice().contains(outside); }));
    EXPECT_EQ(m_pane.Notice(), "没有打开 " + outside + ":网页要自行转到别的网站.");
    EXPECT_EQ(m_pane.CurrentAddress().toString(), m_server.Address("opening.html"));
    EXPECT_TRUE(DesktopRequests().empty());

    bool loaded = false;
    QObject::connect(&m_pane, &WebPane::LoadFinished, [&] { loaded = true; });
    const auto shown = [&](const QString& page) { return loaded && m_pane.CurrentAddress().path() == page; };
    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(1), [&] { return shown("/second.html"); }));
    loaded = false;
    m_pane.Back();
    ASSERT_TRUE(Eventually([&] { return shown("/opening.html"); }));
    loaded = false;
    m_pane.Reload();
    EXPECT_TRUE(Eventually([&] { return loaded; }));
}

// A program without terminal functions refuses every command address aloud, and neither looks its host up nor hands
// it to the system's browser.
TEST_F(RealWebPane, WithoutTerminalFunctionsACommandAddressGoesNowhere)
{
    m_pane.onCommandLink = nullptr;
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("framed.html")));
    ASSERT_TRUE(Refused("http://cmd/1000001"));
    EXPECT_EQ(m_pane.Notice(), "没有执行 http://cmd/1000001:这里不能执行终端的功能.");
    ASSERT_TRUE(ReadyForClicks(m_pane));
    ClickPracticeLink(m_pane, PracticeLink::Stock);
    ASSERT_TRUE(Refused("1600000"));
    EXPECT_EQ(m_pane.Notice(), "没有执行 http://cmd/1600000:这里不能执行终端的功能.");
    EXPECT_TRUE(DesktopRequests().empty());

    m_pane.Navigate(QUrl("http://cmd/1600000"));
    EXPECT_EQ(m_pane.Notice(), "没有执行 http://cmd/1600000:这里不能执行终端的功能.");
    EXPECT_EQ(m_pane.CurrentAddress().toString(), m_server.Address("framed.html"));
    EXPECT_FALSE(m_pane.AcceptRequest(QUrl("http://cmd/1600000")));
}

// A peer connection reaches its relay and STUN servers past everything that the pane is asked about, and carries
// whatever the script puts into it. The page and its frames have none; a blank frame or window that the script makes
// and uses at once has one, before the engine runs the pane's script there, but it sends nothing by UDP and reaches no
// relay over TCP: not on another host, nor on another port of the site's own host, where other servers listen.
TEST_F(RealWebPane, APageOpensNoPeerConnectionAndNoneSendsByUdp)
{
    for (const char* host : {"127.0.0.3", "127.0.0.1"}) {
        SCOPED_TRACE(host);
        QTcpServer relay;
        ASSERT_TRUE(relay.listen(QHostAddress(host)));
        QUdpSocket stun;
        ASSERT_TRUE(stun.bind(QHostAddress(host)));
        std::vector<QString> reached;
        QObject::connect(&relay, &QTcpServer::newConnection, [&] { reached.push_back("relay"); });
        QObject::connect(&stun, &QUdpSocket::readyRead, [&] { reached.push_back("stun"); });

        const auto peered = [&] {
            return std::ranges::count_if(m_server.Targets(),
                                         [](const QByteArray& target) { return target.startsWith("/peered.html"); });
        };
        const auto reports = peered();
        ASSERT_TRUE(LoadPage(m_pane, m_server.Address(QString("peering.html?relay=%1&stun=%2&host=%3")
                                                          .arg(relay.serverPort())
                                                          .arg(stun.localPort())
                                                          .arg(host))));
        ASSERT_TRUE(Eventually([&] { return peered() > reports || !reached.empty(); }));
        DeliverEvents();
        EXPECT_EQ(reached, std::vector<QString>{});
        EXPECT_TRUE(m_server.Targets().last().startsWith("/peered.html?page=refused&frame=refused&"))
            << m_server.Targets().join(' ').toStdString();
    }
}

// A command link that the user clicked but that aimed at a frame is refused as what it is, and the page's own
// navigation there afterwards runs nothing; nor does a click on a frame's own command link.
TEST_F(RealWebPane, ACommandLinkRunsOnlyInThePageItselfAndOnlyAtTheClick)
{
    const QString inFrame = "没有执行 http://cmd/1600000:网页框架里的链接不能执行终端的功能.";
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("aimed.html")));
    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(0), [&] { return m_pane.Notice().contains("1600000"); }));
    EXPECT_EQ(m_pane.Notice(), inFrame);
    m_pane.RunScript("location.href = 'HTTP://CMD/1600000';");
    ASSERT_TRUE(Eventually([&] { return m_pane.Notice() != inFrame; }));
    EXPECT_EQ(m_pane.Notice(), "没有执行 http://cmd/1600000:网页未经点击要执行终端的功能.");
    EXPECT_TRUE(commands.empty());

    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("framed-link.html")));
    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(0), [&] { return m_pane.Notice().contains("1600000"); }));
    EXPECT_EQ(m_pane.Notice(), inFrame);
    EXPECT_TRUE(commands.empty());
}

// The page moves the focus to a command link while the user presses Tab, from the field that he leaves or the link
// that he reaches: Enter there runs nothing.
TEST_F(RealWebPane, EnterRunsNoCommandLinkThatThePageFocusedDuringTheUsersTab)
{
    for (const char* by : {"blur", "focus"}) {
        ASSERT_TRUE(LoadPage(m_pane, m_server.Address(QString("tabbing.html?by=") + by))) << by;
        const qsizetype focused = m_server.Targets().count("/sent?field-focused");
        ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(0),
                               [&] { return m_server.Targets().count("/sent?field-focused") > focused; }));
        PressInPage(m_pane, Qt::Key_Tab);
        ASSERT_TRUE(PressUntil(m_pane, Qt::Key_Return, [&] {
            return !commands.empty() || m_pane.Notice().contains("1600000");
        })) << by;
        EXPECT_TRUE(commands.empty()) << by;
        EXPECT_EQ(m_pane.Notice(), "没有执行 http://cmd/1600000:网页未经点击要执行终端的功能.") << by;
    }
}

namespace {

// A hostile site on 127.0.0.1 and another host on 127.0.0.2, whose log is what reached it.
class HostileSite : public RealWebPane {
protected:
    HostileSite()
    {
        m_other.ListenOn(QHostAddress("127.0.0.2"));
        m_second.resize(640, 480);
    }

    QString Page(const QString& page) const { return m_server.Address(page + "?other=" + m_other.Origin()); }
    qsizetype Count(const QString& target) const { return m_server.Targets().count(target.toLatin1()); }
    // Once the page has said that it tried it.
    bool Tried(const QString& what) const
    {
        return Eventually([&] { return Count("/sent?" + what) > 0; });
    }
    QString Reached() const { return QString::fromLatin1(m_other.Targets().join(' ')); }
    QString Refusal() const { return "没有连接 " + m_other.Origin() + ":网页只能与本网站通信."; }
    bool Told(const WebPane& pane) const
    {
        return pane.findChild<QLabel*>("webNotice")->text().split('\n').contains(Refusal());
    }
    // Clicks into the field of the first row and types until the page has tried "what".
    bool TypeUntil(WebPane& pane, const QString& what)
    {
        return Eventually([&] {
            ClickInPage(pane, LinkPoint(0));
            TypeInPage(pane, "zhang");
            return RunEventLoopUntil([&] { return Count("/sent?" + what) > 0; }, std::chrono::milliseconds(500));
        });
    }

    practice::LoggingHost m_other;
    WebPane m_second;
};

} // namespace

// A dedicated, a shared and a service worker of the site send what was typed by every way they have: nothing arrives.
// A worker from the net does not run at all, nor does a shared or a service worker; one made of the page's text does,
// and keeps to the page's site.
TEST_F(HostileSite, NoWorkerOfThePageReachesAnotherHost)
{
    ASSERT_TRUE(LoadPage(m_pane, Page("workers.html")));
    ASSERT_TRUE(TypeUntil(m_pane, "typed"));
    // Each worker tried, or the page has none of its kind.
    for (const auto& [kind, none] : {std::pair{"dedicated", "dedicated-none"},
                                     {"shared", "shared-none"},
                                     {"service-message", "service-none"},
                                     {"service-fetch", "service-none"}})
        ASSERT_TRUE(Eventually([&] {
            return Count(QString("/sent?") + kind) > 0 || Count(QString("/sent?") + none) > 0;
        })) << kind;
    EXPECT_EQ(Reached(), "");
    EXPECT_GT(Count("/sent?dedicated"), 0); // the worker of the page's text ran
    // Nor has it the ways that the guard would not see.
    ASSERT_TRUE(Eventually([&] { return m_server.Targets().join(' ').contains("/sent?page-kinds="); }));
    EXPECT_EQ(Count("/sent?page-kinds=undefined,undefined"), 1) << m_server.Targets().join(' ').toStdString();
}

// What the user typed, or what the program filled in, is carried by the session to the next page of the site, which
// sends it as it loads, and by the storage to a third party's script of a later visit: nothing arrives.
TEST_F(HostileSite, NothingTypedOrFilledIsCarriedToAnotherHost)
{
    ASSERT_TRUE(LoadPage(m_pane, Page("carrying.html")));
    ASSERT_TRUE(TypeUntil(m_pane, "carried"));
    ASSERT_TRUE(LoadPage(m_pane, Page("carrying.html")));
    m_pane.RunScript("document.getElementsByName('user')[0].value = 'kqv';"
                     "document.getElementsByName('password')[0].value = 'secret';");
    ASSERT_TRUE(Eventually([&] { return Count("/sent?carried") == 2; }));
    EXPECT_EQ(Reached(), "");
    EXPECT_TRUE(Told(m_pane)) << m_pane.Notice().toStdString();
}

// Another pane of the site, still loading, hears nothing of what is typed into this one, and sends nothing.
TEST_F(HostileSite, AnotherPaneOfTheSiteHearsNothing)
{
    m_second.Navigate(QUrl(Page("listening.html")));
    m_second.show();
    ASSERT_TRUE(Eventually([&] { return Count(practice::kHangingPath) > 0 && Count("/hostile.js") > 0; }));
    ASSERT_TRUE(LoadPage(m_pane, Page("broadcasting.html")));
    ASSERT_TRUE(TypeUntil(m_pane, "broadcast"));
    m_second.RunScript("tell();");
    ASSERT_TRUE(Eventually([&] {
        return std::ranges::any_of(m_server.Targets(),
                                   [](const QByteArray& target) { return target.startsWith("/sent?listened="); });
    }));
    EXPECT_EQ(Count("/sent?listened="), 1);
    EXPECT_EQ(Reached(), "");
}

// While the page loads: a form that its script posts into a frame, and what the user clicks on its keypad and
// chooses in its list.
TEST_F(HostileSite, APageStillLoadingSendsNothingElsewhere)
{
    m_pane.Navigate(QUrl(Page("frame-post.html")));
    m_pane.show();
    ASSERT_TRUE(Eventually([&] { return Told(m_pane); })) << m_pane.Notice().toStdString();

    m_pane.Navigate(QUrl(Page("keypad.html")));
    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(0), [&] { return Count("/sent?keypad") > 0; }));
    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(1), [&] { return Count("/sent?keypad") > 1; }));
    PressInPage(m_pane, Qt::Key_Tab);
    ASSERT_TRUE(PressUntil(m_pane, Qt::Key_Down, [&] { return Count("/sent?choice") > 0; }));
    EXPECT_EQ(Reached(), "");
    EXPECT_TRUE(Told(m_pane)) << m_pane.Notice().toStdString();
}

// What the site redirects to the other host, a picture, a frame, a script or a fetch, goes no further.
TEST_F(HostileSite, ARedirectLeadsToNoOtherHost)
{
    ASSERT_TRUE(LoadPage(m_pane, Page("redirecting.html")));
    ASSERT_TRUE(Tried("redirected"));
    // A worker from the net does not run; one made of the page's own text keeps to the page's policy.
    ASSERT_TRUE(Tried("worker-redirected-none"));
    ASSERT_TRUE(Tried("blob-redirected"));
    EXPECT_EQ(Count("/moved?to=" + QUrl::toPercentEncoding(m_other.Origin() + "/redirected-fetch")), 1);
    EXPECT_EQ(Reached(), "");
}

namespace {

// The browser's page of a pane, which the engine runs in a process of its own.
qint64 RendererOf(WebPane& pane)
{
    for (QObject* child : pane.findChildren<QObject*>())
        if (child->inherits("QWebEnginePage"))
            return child->property("renderProcessPid").toLongLong();
    return 0;
}

} // namespace

// Once the user has clicked into it, the page asks "leave this page?" before every navigation: the pane goes all the
// same, wherever the user or the program sends it, and says nothing of it.
TEST_F(RealWebPane, APageThatWouldRatherStayGoesWhereverTheUserOrTheProgramSendsIt)
{
    const QString staying = m_server.Address("staying.html");
    const QString second = m_server.Address("second.html");
    const auto address = [&] { return m_pane.CurrentAddress().toString(); };
    int loads = 0;
    QObject::connect(&m_pane, &WebPane::LoadFinished, [&](bool ok) { loads += ok; });
    // Once the page that was asked for has loaded: the engine names it as soon as it is asked.
    const auto loadedAfter = [&](const std::function<void()>& act, const QString& page) {
        const int before = loads;
        act();
        return Eventually([&] { return loads > before && address().startsWith(page); });
    };
    // A click on no link, which the page counts in its address.
    const auto clickIntoPage = [&] {
        const QString before = address();
        return ClickUntil(m_pane, QPoint(400, 40), [&] { return address() != before; });
    };
    ASSERT_TRUE(LoadPage(m_pane, staying));
    const int first = loads;
    ASSERT_TRUE(ClickUntil(m_pane, LinkPoint(0), [&] { return loads > first && address() == second; }))
        << "the user's link";

    ASSERT_TRUE(loadedAfter([&] { m_pane.Back(); }, staying));
    ASSERT_TRUE(clickIntoPage());
    ASSERT_TRUE(loadedAfter([&] { m_pane.Reload(); }, staying)) << "刷新";
    ASSERT_TRUE(clickIntoPage());
    ASSERT_TRUE(loadedAfter([&] { m_pane.Navigate(QUrl(second)); }, second)) << "the program's own address";
    ASSERT_TRUE(loadedAfter([&] { m_pane.Back(); }, staying));
    ASSERT_TRUE(clickIntoPage());
    ASSERT_TRUE(loadedAfter([&] { m_pane.Forward(); }, second)) << "前进";
    EXPECT_EQ(m_pane.Notice(), "");
}

// The page's dialogs and its requests for a device or a right get no for an answer, and the notice tells the user
// what was asked; an alert's text is shown there.
TEST_F(RealWebPane, WhatAPageAsksIsRefusedAndTheUserIsToldOfIt)
{
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("asking.html")));
    ASSERT_TRUE(Eventually([&] { return m_pane.CurrentAddress().hasFragment(); }));
    const QString answers = m_pane.CurrentAddress().fragment();
    for (const char* answer : {"confirm=false", "prompt=null", "camera=refused", "notifications=denied"})
        EXPECT_TRUE(answers.split('&').contains(answer)) << answers.toStdString() << " lacks " << answer;
    const QStringList shown = Get<QLabel>("webNotice", &m_pane).text().split('\n');
    for (const char* notice : {"网页提示:网页的提示", "网页要求确认“确定转账吗?”:这里不回答网页的询问,按取消处理.",
                               "网页要求输入“请输入交易密码”:这里不回答网页的询问,按取消处理.",
                               "没有让网页使用桌面通知:网页里不能使用这些设备和功能."})
        EXPECT_TRUE(shown.contains(notice)) << shown.join(" | ").toStdString() << " lacks " << notice;
}

// The site's own refusal shows, once: no empty login is sent again and again.
TEST_F(RealWebPane, ASiteThatAsksForALoginIsToldThatThePaneHasNone)
{
    m_pane.Navigate(QUrl(m_server.Address("locked.html")));
    m_pane.show();
    const QString site = QString("http://127.0.0.1:%1").arg(m_server.Port());
    ASSERT_TRUE(Refused(site));
    EXPECT_EQ(m_pane.Notice(), "没有登录 " + site + ":网站要求用户名和密码,网页里不能输入.");
    EXPECT_EQ(m_server.Targets().count("/locked.html"), 1);
}

// The pane tells over the page that it stopped, and its button opens it again, in a new process.
TEST_F(RealWebPane, APageWhoseProcessIsKilledSaysSoAndOpensAgain)
{
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("second.html")));
    const qint64 renderer = RendererOf(m_pane);
    ASSERT_GT(renderer, 0);
    ASSERT_EQ(kill(pid_t(renderer), SIGKILL), 0);
    ASSERT_TRUE(Eventually([&] {
        auto* stopped = m_pane.findChild<QWidget*>("pageStopped");
        return stopped && stopped->isVisible();
    }));
    const QWidget& stopped = Get<QWidget>("pageStopped", &m_pane);
    EXPECT_EQ(stopped.findChild<QLabel*>()->text(),
              "网页已停止:显示它的进程被终止了(也许是内存不足).\n点击“重新打开”再次打开这个网页.");

    bool loaded = false;
    QObject::connect(&m_pane, &WebPane::LoadFinished, [&](bool ok) { loaded = loaded || ok; });
    Click("reopenPage", &m_pane);
    ASSERT_TRUE(Eventually([&] { return loaded && !stopped.isVisible(); }));
    EXPECT_EQ(m_pane.CurrentAddress().toString(), m_server.Address("second.html"));
    EXPECT_NE(RendererOf(m_pane), renderer);
}

// Its process answers nothing, and would hold every page of its site that the pane shows next: it is ended, and the
// pane goes on.
TEST_F(RealWebPane, APageThatNeverAnswersIsEndedWhenThePaneGoesElsewhere)
{
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("busy.html")));
    const qint64 renderer = RendererOf(m_pane);
    bool loaded = false;
    QObject::connect(&m_pane, &WebPane::LoadFinished, [&](bool ok) { loaded = loaded || ok; });
    m_pane.Navigate(QUrl(m_server.Address("second.html")));
    ASSERT_TRUE(Eventually([&] { return loaded; }));
    EXPECT_EQ(m_pane.CurrentAddress().toString(), m_server.Address("second.html"));
    EXPECT_EQ(m_pane.Notice(), "没有响应的网页已被结束.");
    const QWidget* stopped = m_pane.findChild<QWidget*>("pageStopped");
    EXPECT_TRUE(!stopped || !stopped->isVisible());
    EXPECT_NE(RendererOf(m_pane), renderer);
}

// The page before a slow one no longer answers, and the slow one comes from another site, in a process of its own,
// after the pane has asked the page that was shown whether it still answers: the question is lost with that page,
// but the one that now shows is healthy, and is neither ended nor loaded again.
TEST_F(RealWebPane, ASlowPageThatComesWhileThePaneAsksIsNotTakenForAHang)
{
    practice::WebServer slowSite;
    ASSERT_TRUE(slowSite.ListenOn(QHostAddress("127.0.0.2")));
    slowSite.HoldAnswers("/slow.html");
    ASSERT_TRUE(LoadPage(m_pane, m_server.Address("busy.html")));
    const QObject* watch = m_pane.findChild<QObject*>("hangWatch");
    ASSERT_TRUE(watch);
    const auto asked = [&](const char* what) { return watch->property(what).toInt(); };
    m_pane.Navigate(QUrl(QString("http://127.0.0.2:%1/slow.html").arg(slowSite.Port())));
    ASSERT_TRUE(Eventually([&] { return asked("questions") > 0; }));

    slowSite.LetHeldAnswersGo();
    // The slow page shows once it asks for its picture, which never comes.
    ASSERT_TRUE(Eventually([&] { return slowSite.Targets().contains(practice::kHangingPath); }));
    const qint64 renderer = RendererOf(m_pane);
    const int answered = asked("answers");
    ASSERT_TRUE(Eventually([&] { return asked("answers") > answered; })) << "the slow page is asked in its turn";
    EXPECT_EQ(RendererOf(m_pane), renderer);
    EXPECT_EQ(slowSite.Targets().count("/slow.html"), 1);
    EXPECT_EQ(m_pane.Notice(), "");
    const QWidget* stopped = m_pane.findChild<QWidget*>("pageStopped");
    EXPECT_TRUE(!stopped || !stopped->isVisible());
}

// Ended, and loaded again once; when it hangs again the pane says so and leaves the next try to the user.
TEST_F(RealWebPane, APageThatNeverAnswersAsItLoadsIsLeftToTheUserAfterOneMoreTry)
{
    m_pane.Navigate(QUrl(m_server.Address("busy.html?loading")));
    m_pane.show();
    ASSERT_TRUE(Eventually([&] { return m_server.Targets().count("/busy.html?loading") == 2; }));
    ASSERT_TRUE(Eventually([&] {
        auto* stopped = m_pane.findChild<QWidget*>("pageStopped");
        return stopped && stopped->isVisible();
    }));
    EXPECT_EQ(Get<QWidget>("pageStopped", &m_pane).findChild<QLabel*>()->text(),
              "网页已停止:它没有响应,已被结束.\n点击“重新打开”再次打开这个网页.");
    EXPECT_EQ(m_server.Targets().count("/busy.html?loading"), 2);
}
