// The main() of every test program. Each test gets a directory of its own, a stopped clock and no display.

#include "libs/skin/look.h"
#include "platform/clock.h"
#include "support/environment.h"
#include "support/prompt_script.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

class Isolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        m_directory.emplace(QDir::tempPath() + "/kqv-XXXXXX");
        EnterTestDirectory(m_directory->path());
        Clock::Release();
        Clock::Set(kTestDate, QTime(10, 30));
        StartPromptScript();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FinishPromptScript();
        QDir::setCurrent(QDir::tempPath());
        m_directory.reset();
    }

    std::optional<QTemporaryDir> m_directory;
};

// The offscreen platform complains of each window that is raised or sized, which would bury a failure's text.
void PrintMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (!text.startsWith("This plugin does not support"))
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

} // namespace

// The font library keeps its configuration for the life of the process.
extern "C" Q_DECL_EXPORT const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libfontconfig\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("KQV_TEST_PLATFORM", "offscreen").toUtf8());
    qputenv("QT_NO_GLIB", "1");
    const QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    qInstallMessageHandler(PrintMessage);
    const QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyApplicationLook();
    testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
    return RUN_ALL_TESTS();
}
