#include "support/environment.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <filesystem>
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

bool Eventually(const std::function<bool()>& condition)
{
    return RunEventLoopUntil(condition, std::chrono::seconds(qEnvironmentVariableIsSet("CI") ? 90 : 20));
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
