#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/endpoint.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/user_store.h"
#include "platform/wait.h"
#include "platform/web_pane.h"
#include "support/ui.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

TEST(Clock, KeepsTheExchangesDayInAnyZone)
{
    qputenv("TZ", "PST8");
    tzset();
    Clock::Set(20231231, QTime(23, 59));
    const auto before = Clock::Ticks();
    Clock::Advance(2min);
    EXPECT_EQ(Clock::Today(), 20240101);
    EXPECT_EQ(Clock::MinuteOfDay(), 1);
    EXPECT_EQ(Clock::Ticks() - before, 2min);

    Clock::Release();
    EXPECT_EQ(Clock::Now().offsetFromUtc(), 8 * 3600);
}

TEST(Messages, PostedOnesKeepTheirOrderAndDieWithTheReceiver)
{
    struct Recorder : QObject, MessageReceiver {
        std::vector<int>* log = nullptr;
        MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam) override
        {
            log->push_back(message);
            return wParam;
        }
    };
    std::vector<int> log;
    auto recorder = std::make_unique<Recorder>();
    recorder->log = &log;

    PostMsg(recorder.get(), 1);
    PostMsg(recorder.get(), 2);
    EXPECT_EQ(SendMsg(recorder.get(), 3, 42), 42);
    DeliverEvents();
    PostMsg(recorder.get(), 4);
    recorder.reset();
    DeliverEvents();
    EXPECT_THAT(log, testing::ElementsAre(3, 1, 2));
}

TEST(Wait, TeardownWaitsUntilEveryWaitHasUnwound)
{
    bool asked = false;
    bool tornDown = false;
    QTimer::singleShot(0, [&] {
        RunWhenNotWaiting([&] { tornDown = true; });
        EXPECT_FALSE(WaitUntil([] { return false; }, 1ms));
        asked = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return asked; }, 1min));
    EXPECT_FALSE(tornDown);
    EXPECT_TRUE(Eventually([&] { return tornDown; }));
}

// A condition that runs the event loop itself, as a test's click that waits for its answer does, is never asked again
// from inside its own wait: each such ask would nest one wait deeper.
TEST(Wait, AConditionThatWaitsIsNotAskedAgainWhileItWaits)
{
    int depth = 0;
    int deepest = 0;
    int asked = 0;
    const auto waiting = [&] {
        ++asked;
        deepest = std::max(deepest, ++depth);
        if (depth == 1) // an ask from inside waits no further, so that the fault shows without running the stack out
            RunEventLoopUntil([] { return false; }, 30ms);
        --depth;
        return asked >= 3;
    };
    EXPECT_TRUE(RunEventLoopUntil(waiting, 1min));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(asked, 3);
}

// A window's first paint cannot wait for the next of the pumps that come about 30 times a second.
TEST(Wait, AnImmediatePumpLetsEventsThroughRightAfterAnother)
{
    PumpEvents();
    int runs = 0;
    for (int i = 0; i < 3; ++i) {
        QMetaObject::invokeMethod(
            qApp, [&] { runs += IsWaiting() ? 1 : 100; }, Qt::QueuedConnection);
        PumpEventsNow(EventsLetThrough::AllButTheUsers);
        EXPECT_EQ(runs, i + 1);
    }
}

TEST(Endpoint, HearsAnotherProcessAndLearnsItsId)
{
    Endpoint endpoint;
    QSignalSpy messages(&endpoint, &Endpoint::MessageReceived);
    QSignalSpy data(&endpoint, &Endpoint::CopyDataReceived);

    const pid_t child = fork();
    if (child == 0) {
        Endpoint::Broadcast("Stock", 1600000, -2);
        _exit(Endpoint::SendCopyData(endpoint.Id(), 1, "SUCCESS LOGIN") ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);

    ASSERT_TRUE(Eventually([&] { return !messages.isEmpty() && !data.isEmpty(); }));
    EXPECT_EQ(messages[0], (QVariantList{"Stock", 1600000, -2, child}));
    EXPECT_EQ(data[0], (QVariantList{1, QByteArray("SUCCESS LOGIN"), child}));
    EXPECT_FALSE(Endpoint::Post(endpoint.Id() + 1, "Stock"));
}

// As window messages stay on their desktop, a program on another display hears nothing.
TEST(Endpoint, StaysOnItsOwnDesktop)
{
    qputenv("DISPLAY", ":7");
    Endpoint endpoint;
    QSignalSpy messages(&endpoint, &Endpoint::MessageReceived);

    const pid_t child = fork();
    if (child == 0) {
        qputenv("DISPLAY", ":8");
        Endpoint::Broadcast("Stock", 1600000);
        _exit(Endpoint::Post(endpoint.Id(), "Stock") ? 1 : 0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    Endpoint::Broadcast("Kqv_Refresh_AllHQ");
    ASSERT_TRUE(Eventually([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages[0][0], "Kqv_Refresh_AllHQ");
    qunsetenv("DISPLAY");
}

TEST(InstanceLock, OnlyTheFirstHolderOfANameGetsIt)
{
    {
        const InstanceLock first("a");
        EXPECT_TRUE(first.IsFirst());
        EXPECT_FALSE(InstanceLock("a").IsFirst());
        EXPECT_TRUE(InstanceLock("b").IsFirst());
    }
    EXPECT_TRUE(InstanceLock("a").IsFirst());
}

TEST(UserStore, SecretsOpenOnlyUnchangedAndUnderTheUsersKey)
{
    const QByteArray sealed = ProtectData("password").value();
    EXPECT_FALSE(sealed.contains("password"));
    EXPECT_EQ(UnprotectData(sealed), "password");
    EXPECT_EQ(UnprotectData(ProtectData("").value()), "");
    EXPECT_FALSE(UnprotectData(sealed + 'x'));
    EXPECT_FALSE(UnprotectData(sealed.first(5)));

    const QString key = qEnvironmentVariable("XDG_CONFIG_HOME") + "/kqv/user.key";
    EXPECT_FALSE(QFileInfo(key).permissions() & (QFile::ReadGroup | QFile::ReadOther));
    RemoveFile(key);
    EXPECT_FALSE(UnprotectData(sealed));
}

TEST(Prompts, ClosingTheBoxDeclines)
{
    SetPromptHandler({});
    const Prompt question{"确认", "<b>下单?</b>", PromptButtons::YesNo};
    {
        const WhenShown box("确认", [](QWidget&) { Press(Qt::Key_Return); });
        EXPECT_EQ(ShowPrompt(question), Button::Yes);
    }
    const WhenShown box("确认", [](QWidget& window) { window.close(); });
    EXPECT_EQ(ShowPrompt(question), Button::No);
}

TEST(Prompts, AShortQuestionLeavesRoomForTheWholeTitle)
{
    SetPromptHandler({});
    const Prompt question{"Korvane标准版证券分析交易系统", "退出?", PromptButtons::OkCancel, PromptIcon::Question};
    int width = 0, title = 0;
    const WhenShown box("Korvane", [&](QWidget& window) {
        QFont bold = window.font();
        bold.setBold(true);
        title = QFontMetrics(bold).horizontalAdvance(question.title);
        width = window.width();
        window.close();
    });
    ShowPrompt(question);
    EXPECT_GT(width, title + 60);
}

// The boxes held while a GatheredPrompts lives come as one when the outermost ends; a question is asked at once.
TEST(Prompts, GatheredBoxesComeAsOneAndAQuestionAtOnce)
{
    std::vector<QString> shown;
    SetPromptHandler([&](const Prompt& prompt) {
        shown.push_back(prompt.text);
        return prompt.buttons == PromptButtons::Ok ? Button::Ok : Button::Yes;
    });
    const std::pair<std::vector<QString>, QString> cases[] = {
        {{"不能保存A!\n磁盘已满", "不能保存B!\n磁盘已满", "不能保存A!\n磁盘已满"}, "不能保存A!\n不能保存B!\n磁盘已满"},
        {{"不能保存A!\n磁盘已满", "不能保存B!\n拒绝访问"}, "不能保存A!\n磁盘已满\n\n不能保存B!\n拒绝访问"},
        {{"请添加股票!", "请输入文件名规则!"}, "请添加股票!\n请输入文件名规则!"},
    };
    for (const auto& [texts, joined] : cases) {
        shown.clear();
        {
            const GatheredPrompts outer;
            {
                const GatheredPrompts inner;
                for (const QString& text : texts)
                    EXPECT_EQ(ShowPrompt({"KqvW", text}), Button::Ok);
            }
            EXPECT_EQ(ShowPrompt({"KqvW", "继续?", PromptButtons::YesNo}), Button::Yes);
            EXPECT_EQ(shown, std::vector<QString>{"继续?"});
        }
        EXPECT_EQ(shown, (std::vector<QString>{"继续?", joined}));
    }
    SetPromptHandler({});
}

TEST(Desktop, OpensOnlyWebAddressesAndFindsProgramsByTheirSettingsName)
{
    for (const QString address : {"file:///etc/passwd", "javascript:x", "http://", "www.example.com"})
        EXPECT_FALSE(OpenWebAddress(address)) << address;
    EXPECT_TRUE(DesktopRequests().empty());
    EXPECT_TRUE(OpenWebAddress("https://example.com/a?b=1"));

    SaveFile("ordex", "");
    SaveFile("qx.so", "");
    EXPECT_EQ(FindProgramFile("Ordex.EXE"), TestDirectory() + "ordex");
    EXPECT_EQ(FindProgramFile("QX.dll"), TestDirectory() + "qx.so");
    EXPECT_FALSE(Module("qx.dll").IsLoaded());
    EXPECT_FALSE(StartProgram("absent.exe"));
}

// The launcher hands the program its claim on the practice servers, a descriptor that holds a shared lock: the program
// keeps it from everything that it starts but its own new copy, which gets it as the launcher gave it.
TEST(Desktop, TheServersClaimGoesOnlyToTheProgramsNewCopy)
{
    SaveFile("held", "");
    const int claim = ::open("held", O_RDONLY);
    ASSERT_GE(claim, 0);
    ASSERT_EQ(::flock(claim, LOCK_SH), 0);
    qputenv("KQV_SERVERS_CLAIM", QByteArray::number(claim));
    TakeServersClaim();
    EXPECT_FALSE(qEnvironmentVariableIsSet("KQV_SERVERS_CLAIM"));
    EXPECT_TRUE(::fcntl(claim, F_GETFD) & FD_CLOEXEC);

    SetDesktopHandler({});
    // Each program writes the claim that it was told of, and the file that it has open in its place.
    const auto reporting = [claim](const QString& file) {
        return QStringList{"-c", "echo ${KQV_SERVERS_CLAIM:-none} $(readlink /proc/$$/fd/$1) >$0.part && mv $0.part $0",
                           file, QString::number(claim)};
    };
    ASSERT_TRUE(StartProgram("/bin/sh", reporting("other"), TestDirectory()));
    ASSERT_TRUE(StartProgram("/bin/sh", reporting("copy"), TestDirectory(), ServersClaim::HandedOn));
    EXPECT_TRUE(Eventually([] { return QFileInfo::exists("other") && QFileInfo::exists("copy"); }));
    EXPECT_EQ(ReadFile("other").value_or(""), "none\n");
    EXPECT_EQ(ReadFile("copy").value_or(""),
              QByteArray::number(claim) + " " + QFile::encodeName(TestDirectory()) + "held\n");
    EXPECT_TRUE(::fcntl(claim, F_GETFD) & FD_CLOEXEC);
    ::close(claim);
}

TEST(Desktop, ATerminationSignalArrivesThroughTheEventLoop)
{
    QObject context;
    bool asked = false;
    OnTerminationRequest(&context, [&] { asked = true; });
    std::raise(SIGTERM);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(Eventually([&] { return asked; }));
}

// A window that the quit would have closed stays, to be closed by the program's own way out.
TEST(Desktop, TheEndOfTheDesktopSessionIsAnsweredLikeASignal)
{
    QObject context;
    int asked = 0;
    OnTerminationRequest(&context, [&] { ++asked; });
    QWidget window;
    window.show();
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.isVisible());
}

TEST(WebPane, WithoutItsModuleOffersTheSystemsBrowser)
{
    WebPane pane;
    pane.Navigate(QUrl("http://127.0.0.1/page"));
    pane.show();
    DeliverEvents();
    Click("openInBrowser");
    ASSERT_EQ(DesktopRequests().size(), 1U);
    EXPECT_EQ(DesktopRequests()[0].target, "http://127.0.0.1/page");
}
