#include "support/environment.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString testDirectory;
std::vector<DesktopRequest> desktopRequests;

uint64_t SetFileSizeLimit(uint64_t size)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const uint64_t old = std::exchange(limit.rlim_cur, size);
    setrlimit(RLIMIT_FSIZE, &limit);
    return old;
}

} // namespace

void EnterTestDirectory(const QString& root)
{
    testDirectory = root + "/home/";
    EnsureDirectory(testDirectory);
    QDir::setCurrent(testDirectory);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root));

    desktopRequests.clear();
    SetDesktopHandler([](const DesktopRequest& request) {
        desktopRequests.push_back(request);
        return true;
    });
}

QString TestDirectory()
{
    return testDirectory;
}

QString LayOutInstallation()
{
    namespace fs = std::filesystem;
    fs::copy((ProgramDirectory() + "../installation").toStdString(), testDirectory.toStdString(),
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    return testDirectory;
}

QString BuiltFile(const QString& name)
{
    return QDir::cleanPath(ProgramDirectory() + "../bin/" + name);
}

namespace {

// How long this thread has waited for a processor that other processes held; nothing where the system does not tell.
std::chrono::milliseconds TimeLostToOtherProcesses()
{
    // The second figure is the time that the thread has spent ready to run while others had the processors.
    QFile stats("/proc/thread-self/schedstat");
    if (!stats.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> figures = stats.readAll().split(' ');
    return figures.size() < 2 ? std::chrono::milliseconds()
                              : std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::nanoseconds(figures[1].toLongLong()));
}

} // namespace

bool Eventually(const std::function<bool()>& condition)
{
    using std::chrono::milliseconds;
    const milliseconds deadline = std::chrono::seconds(qEnvironmentVariableIsSet("CI") ? 90 : 20);
    // A machine that others load gives the test its time later: the deadline counts only the time that the test had
    // the processor or had nothing to do, so that a wait holds under any load, and a hang still ends it after the
    // deadline; never later than ten deadlines of the clock on the wall.
    const milliseconds lostBefore = TimeLostToOtherProcesses();
    QElapsedTimer wall;
    wall.start();
    for (;;) {
        const milliseconds passed(wall.elapsed());
        const milliseconds left = std::min(deadline + TimeLostToOtherProcesses() - lostBefore, 10 * deadline) - passed;
        if (left <= milliseconds())
            return condition();
        if (RunEventLoopUntil(condition, left))
            return true;
    }
}

void DeliverEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const std::vector<DesktopRequest>& DesktopRequests()
{
    return desktopRequests;
}

FullDisk::FullDisk(qint64 room) : m_oldLimit(SetFileSizeLimit(room))
{
    std::signal(SIGXFSZ, SIG_IGN);
}

FullDisk::~FullDisk()
{
    SetFileSizeLimit(m_oldLimit);
}

HeldFolder::HeldFolder(const QString& folder, Hold hold)
    : m_descriptor(::open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), m_hold(hold),
      m_patience(std::make_unique<QTimer>())
{
    EXPECT_EQ(::flock(m_descriptor, LOCK_EX | LOCK_NB), 0) << qPrintable(folder);
    m_patience->callOnTimeout([this] {
        if (!IsWaitingForFolder() || m_descriptor < 0 || m_actionPending)
            return;
        // Posted, so that this timer goes on ticking in a wait that the action makes.
        if (auto action = std::exchange(m_duringWait, {})) {
            m_actionPending = true;
            return QTimer::singleShot(0, m_patience.get(), [this, action = std::move(action)] {
                m_actionPending = false;
                action();
            });
        }
        ++m_waits;
        if (m_hold == Hold::AMoment)
            ::close(std::exchange(m_descriptor, -1));
        else
            Clock::Advance(kFolderLockPatience);
    });
    m_patience->start(1);
}

HeldFolder::~HeldFolder()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

HeldFile::HeldFile(const QString& path) : m_path(path)
{
    namespace fs = std::filesystem;
    static int held = 0;
    const fs::path folder = (TestDirectory() + ".held").toStdString();
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::path link = folder / std::to_string(++held);
    if (fs::create_hard_link(path.toStdString(), link, error); !error)
        m_link = QString::fromStdString(link.string());
}

HeldFile::~HeldFile()
{
    if (Held())
        QFile::remove(m_link);
}

bool HeldFile::Same() const
{
    std::error_code error;
    return Held() && std::filesystem::equivalent(m_path.toStdString(), m_link.toStdString(), error) && !error;
}

bool DiesAtWriteMoment(int moment, const std::function<void()>& step)
{
    const pid_t child = fork();
    if (child == 0) {
        KillAtWriteMoment(moment);
        step();
        _exit(EXIT_SUCCESS); // the copy runs no destructors: they belong to this process
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '<' << bytes.toHex(' ').toStdString() << '>';
}
