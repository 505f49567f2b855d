// The shell, over a stand-in for the trading library that records its calls.

#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "practice/centre/trading_centre.h"
#include "practice/market/market.h"
#include "shell/ordex_app.h"
#include "shell/placement.h"
#include "support/ui.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using testing::ElementsAre;

namespace {

struct LibraryState {
    QStringList calls;
    int loginResult = 1;
    QString customer = "张三";
    QWidget* view = nullptr;
    unsigned closeMessage = 0;
} state;

const trading_library kLibrary{
    .InitEnvironment = [](const char*, const char*, const char*, const char*, int shellMode) { return shellMode; },
    .Login =
        [](short, short, const char*, QWidget* owner) {
            state.calls << (owner ? "verify" : "login");
            return state.loginResult;
        },
    .CreateAll =
        [](QWidget* view, unsigned closeMessage) {
            state.view = view;
            state.closeMessage = closeMessage;
            return 1;
        },
    .ArrangeWnd = [](int) {},
    .PreTransMsg = [](const qx_message*) { return 0; },
    .Uninit =
        [] {
            state.calls << "uninit";
            return 1;
        },
    .GetClientInfo =
        [](char* buffer) {
            qstrcpy(buffer, ToGbk(u"网上交易"));
            qstrcpy(buffer + 256, ToGbk(u"营业部"));
            qstrcpy(buffer + 512, ToGbk(state.customer));
        },
    .GetVersion = [](float* version, char*) { *version = 5.78f; },
};

class ShellTest : public testing::Test {
protected:
    ShellTest() { state = {}; }

    void Configure(const char* text) const { SaveFile(m_files.ConnectCfgPath(), text); }

    QWidget& OpenFrame()
    {
        EXPECT_TRUE(m_app.InitInstance(0));
        ShowAndActivate(*FindWindow("shellFrame"));
        return *FindWindow("shellFrame");
    }

    static void CloseAndChoose(QWidget& frame, const QString& button)
    {
        const WhenShown dialog("退出确认", [&](QWidget& window) {
            Screenshot(window, "shell_exit");
            ClickButton(button);
        });
        frame.close();
    }

    const shell_installation m_files{TestDirectory()};
    CQxOrdexApp m_app{m_files, kLibrary};
};

TEST_F(ShellTest, OnlyALeadingOptionNamesACaller)
{
    const std::pair<QStringList, uint32_t> cases[] = {
        {{"-V1A2B"}, 0x1A2B}, {{"-V", "ff"}, 0xFF}, {{"-V"}, 0}, {{"x", "-V12"}, 0}, {{}, 0}};
    for (const auto& [arguments, caller] : cases)
        EXPECT_EQ(ParseCaller(arguments), caller) << arguments.join(' ');
}

TEST_F(ShellTest, VerificationReportsOnlyASuccessAndShowsNoFrame)
{
    Endpoint terminal;
    std::vector<QByteArray> reports;
    QObject::connect(&terminal, &Endpoint::CopyDataReceived, [&](uint32_t tag, const QByteArray& data) {
        EXPECT_EQ(tag, 1u);
        reports.push_back(data);
    });
    for (const int result : {0, 1}) {
        state.loginResult = result;
        EXPECT_FALSE(m_app.InitInstance(terminal.Id()));
    }
    ASSERT_TRUE(Eventually([&] { return !reports.empty(); }));
    DeliverEvents();
    EXPECT_THAT(reports, ElementsAre(QByteArray("SUCCESS LOGIN", 14)));
    EXPECT_THAT(state.calls, ElementsAre("verify", "uninit", "verify", "uninit"));
    EXPECT_EQ(FindWindow("shellFrame"), nullptr);
}

TEST_F(ShellTest, LoggingInAgainComesBackToTheSamePlace)
{
    QWidget& frame = OpenFrame();
    const QRect place(40, 50, 700, 400);
    frame.setGeometry(place);
    CloseAndChoose(frame, "返回交易");
    EXPECT_TRUE(frame.isVisible());

    CloseAndChoose(frame, "重新登录");
    EXPECT_THAT(state.calls, ElementsAre("login", "uninit"));
    ASSERT_EQ(DesktopRequests().size(), 1u);
    EXPECT_TRUE(DesktopRequests()[0].arguments.isEmpty());
    // The new copy holds the practice servers that this one held.
    EXPECT_EQ(DesktopRequests()[0].claim, ServersClaim::HandedOn);
    EXPECT_EQ(shell::CMainFrame(m_files, kLibrary).geometry(), place);
}

TEST_F(ShellTest, LibraryRenamesAndClosesTheFrame)
{
    QWidget& frame = OpenFrame();
    EXPECT_EQ(frame.windowTitle(), "网上交易V5.78 营业部 张三");
    state.customer = "李四";
    Endpoint::Broadcast("QX_RefreshTitle");
    EXPECT_TRUE(Eventually([&] { return frame.windowTitle().endsWith("李四"); }));

    SendMsg(state.view, int(state.closeMessage), 1);
    EXPECT_TRUE(frame.isVisible());
    SendMsg(state.view, int(state.closeMessage), 0);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(state.calls.last(), "uninit");
}

TEST_F(ShellTest, OwnCaptionMovesAndMaximisesTheFrame)
{
    Configure("[Version]\r\nshelluseres=1\r\n");
    QWidget& frame = OpenFrame();
    Screenshot(frame, "shell_caption");
    QWidget& caption = Get("captionBar");
    const auto drag = [&] {
        const QPoint before = frame.pos();
        QTest::mousePress(&caption, Qt::LeftButton, {}, {100, 10});
        QTest::mouseMove(&caption, {130, 15});
        QTest::mouseRelease(&caption, Qt::LeftButton, {}, {100, 10});
        return frame.pos() - before;
    };
    EXPECT_EQ(drag(), QPoint(30, 5));
    Click("maximizeFrame");
    EXPECT_NE(FindWidget("restoreFrame"), nullptr);
    EXPECT_EQ(drag(), QPoint());

    CloseAndChoose(frame, "退出系统");
    EXPECT_FALSE(Profile(m_files.SettingsPath()).Has("OTHER", "WTLEFT"));
}

TEST_F(ShellTest, PlaceFollowsTheInstallationThenTheUser)
{
    const QRect screen(0, 0, 1024, 768);
    const struct {
        const char* configuration;
        QRect saved;
        QRect expected;
    } cases[] = {
        {"", {}, {0, 384, 1024, 363}},
        {"[Version]\r\nNewJy=3", {}, {0, 0, 1024, 747}},
        {"[WTRECTPOS]\r\nHEIGHT=300\r\nWIDTH=1024", {5, 5, 600, 400}, {0, 468, 1024, 275}},
        {"[WTRECTPOS]\r\nHEIGHT=900\r\nWIDTH=800", {}, {0, 0, 800, 743}},
        {"[WTRECTPOS]\r\nHEIGHT=300", {5, 5, 600, 400}, {5, 5, 600, 400}},
        {"", {2000, 5, 600, 400}, {0, 384, 1024, 363}},   // on a screen that is gone
        {"", {101, 220, 1600, 429}, {0, 220, 1024, 429}}, // on a wider screen
        {"", {0, 19, 1920, 1061}, {0, 384, 1024, 363}},   // on a taller one
        {"", {0, 0, 1024, 768}, {0, 384, 1024, 363}},     // with no room for the caption
        {"", {900, 600, 600, 400}, {424, 368, 600, 400}}, // half beyond the corner
    };
    for (const auto& test : cases) {
        Configure(test.configuration);
        RemoveFile(m_files.SettingsPath());
        if (test.saved.isValid())
            SavePosition(m_files, test.saved);
        EXPECT_EQ(PlaceWindow(m_files, screen, screen), test.expected) << test.configuration;
    }
}

TEST_F(ShellTest, DeliveredFilesGoOnlyOnceTheyAreInPlace)
{
    SaveFile("renew1.exe", "new");
    SaveFile("usercomm.ini", "[PROXY]");
    EnsureDirectory("renewex.exe/in_the_way");
    {
        const FullDisk full;
        PrepareShellFiles(m_files);
    }
    EXPECT_TRUE(FileExists("renew1.exe") && FileExists("usercomm.ini"));

    QDir("renewex.exe").removeRecursively();
    PrepareShellFiles(m_files);
    EXPECT_EQ(ReadFile("renewex.exe"), "new");
    EXPECT_EQ(ReadFile("T0002/usercomm.ini"), "[PROXY]");
    EXPECT_FALSE(FileExists("renew1.exe") || FileExists("usercomm.ini"));
}

// Also where the user expects the login: in the middle of the screen, although the terminal is in another process.
TEST_F(ShellTest, VerifiesAnAccountThroughTheRealLibrary)
{
    EXPECT_FALSE(LoadTradingLibrary(TestDirectory()));
    // A half-copied library is not loaded: its missing pages would end the program at their first touch.
    ASSERT_TRUE(
        SaveFile(TestDirectory() + "qx.so", ReadFile(BuiltFile("qx.so")).value_or(QByteArray()).left(64 * 1024)));
    EXPECT_FALSE(LoadTradingLibrary(TestDirectory()));
    const std::optional<trading_library> library = LoadTradingLibrary(QFileInfo(BuiltFile("qx.so")).path());
    ASSERT_TRUE(library);
    practice::Market market;
    practice::TradingCentre centre(market);
    ASSERT_TRUE(centre.Start());
    LayOutInstallation();
    Profile hosts(m_files.ConnectCfgPath());
    hosts.SetInt("WTHOST", "Port01", centre.Port());
    ASSERT_TRUE(hosts.Save());

    Endpoint terminal;
    QByteArray report;
    QObject::connect(&terminal, &Endpoint::CopyDataReceived, [&](uint32_t, const QByteArray& data) { report = data; });
    QPoint loginCentre;
    const WhenShown login("login", [&](QWidget& dialog) {
        loginCentre = dialog.frameGeometry().center();
        Type("account", "10000001");
        Type("password", "135790");
        Type("verifyCode", Get("verifyPicture").property("code").toString());
        Click("ok");
    });
    EXPECT_FALSE(CQxOrdexApp(m_files, *library).InitInstance(terminal.Id()));
    EXPECT_TRUE(Eventually([&] { return report.startsWith("SUCCESS LOGIN"); }));
    // Within a tenth of the screen: the dialog settles its size as it is shown.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LT(std::abs(loginCentre.x() - screen.center().x()), screen.width() / 10) << loginCentre.x();
    EXPECT_LT(std::abs(loginCentre.y() - screen.center().y()), screen.height() / 10) << loginCentre.y();
}

} // namespace
