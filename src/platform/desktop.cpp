#include "platform/desktop.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shared_object.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

std::function<bool(const DesktopRequest&)> desktopHandler;

constexpr char kServersClaim[] = "KQV_SERVERS_CLAIM";
// The descriptor of the claim on the practice servers, once taken; -1 without one.
int serversClaim = -1;

bool IsTakenOver(const DesktopRequest& request)
{
    return desktopHandler && desktopHandler(request);
}

// The programs that Qt may hand a document or an address to. Without any, it would only print a warning.
constexpr const char* kOpeners[] = {"xdg-open",      "kde-open5", "kfmclient", "gnome-open",
                                    "google-chrome", "firefox",   "mozilla",   "opera"};

bool HasOpener()
{
    // A sandboxed program goes through the desktop portal, and the environment may name a browser.
    if (QFileInfo::exists("/.flatpak-info") || qEnvironmentVariableIsSet("SNAP") ||
        qEnvironmentVariableIsSet("BROWSER") || qEnvironmentVariableIsSet("DEFAULT_BROWSER"))
        return true;
    return std::ranges::any_of(kOpeners,
                               [](const char* name) { return !QStandardPaths::findExecutable(name).isEmpty(); });
}

QString NativeName(const QString& path)
{
    if (path.endsWith(".exe", Qt::CaseInsensitive))
        return path.chopped(4);
    if (path.endsWith(".dll", Qt::CaseInsensitive))
        return path.chopped(4) + ".so";
    return path;
}

} // namespace

QString FindProgramFile(const QString& path)
{
    for (const QString& candidate : {NativeName(path), path})
        if (FileExists(candidate))
            return QFileInfo(ResolvePath(candidate)).absoluteFilePath();
    return {};
}

void TakeServersClaim()
{
    bool isNumber = false;
    const int descriptor = qEnvironmentVariableIntValue(kServersClaim, &isNumber);
    qunsetenv(kServersClaim);
    if (!isNumber || descriptor <= STDERR_FILENO)
        return;
    const int flags = ::fcntl(descriptor, F_GETFD);
    if (flags >= 0 && ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC) == 0)
        serversClaim = descriptor;
}

std::optional<qint64> StartProgram(const QString& path, const QStringList& arguments, const QString& directory,
                                   ServersClaim claim)
{
    const QString program = FindProgramFile(path);
    if (program.isEmpty())
        return std::nullopt;
    if (IsTakenOver({DesktopRequest::Start, program, arguments, claim}))
        return QCoreApplication::applicationPid();
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(directory.isEmpty() ? QFileInfo(program).path() : ResolvePath(directory));
    const bool handsOn = claim == ServersClaim::HandedOn && serversClaim >= 0;
    if (handsOn) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kServersClaim, QString::number(serversClaim));
        process.setProcessEnvironment(environment);
        // Qt runs no code of ours in a detached program before it starts, so the claim is open to the programs
        // started meanwhile: only this one, as the program is ending.
        ::fcntl(serversClaim, F_SETFD, 0);
    }
    qint64 started = 0;
    const bool ok = process.startDetached(&started);
    if (handsOn)
        ::fcntl(serversClaim, F_SETFD, FD_CLOEXEC);
    return ok ? std::optional(started) : std::nullopt;
}

Module::Module(const QString& path) : m_library(FindProgramFile(path))
{
    m_library.setLoadHints(QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint);
    if (m_library.fileName().isEmpty())
        return;
    if (!IsWholeSharedObjectFile(m_library.fileName()))
        m_problem = QString("%1 不是完整的本机程序库.").arg(m_library.fileName());
    else
        m_library.load();
}

bool OpenFile(const QString& path)
{
    const QString file = ResolvePath(path);
    return QFileInfo::exists(file) && (IsTakenOver({DesktopRequest::Open, file, {}}) ||
                                       (HasOpener() && QDesktopServices::openUrl(QUrl::fromLocalFile(file))));
}

bool IsWebAddress(const QString& address)
{
    const QUrl url(address);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
}

bool OpenWebAddress(const QString& address)
{
    return IsWebAddress(address) && (IsTakenOver({DesktopRequest::Browse, address, {}}) ||
                                     (HasOpener() && QDesktopServices::openUrl(QUrl(address))));
}

void Beep()
{
    if (!IsTakenOver({DesktopRequest::Sound, {}, {}}))
        QApplication::beep();
}

void PlayWave(const QString& path)
{
    if (!FileExists(path))
        return Beep();
    const QString file = QFileInfo(ResolvePath(path)).absoluteFilePath();
    if (IsTakenOver({DesktopRequest::Sound, file, {}}))
        return;
    for (const char* name : {"pw-play", "paplay", "aplay"})
        if (const QString player = QStandardPaths::findExecutable(name); !player.isEmpty())
            if (QProcess::startDetached(player, {file}))
                return;
    Beep();
}

namespace {

// The desktop session ends by telling the application to quit, which would close its windows one by one, each
// free to ask the user; the program is ended as by a signal instead.
class SessionEndWatch : public QObject {
public:
    SessionEndWatch(QObject* context, std::function<void()> action) : QObject(context), m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != qApp || event->type() != QEvent::Quit)
            return false;
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

} // namespace

void OnTerminationRequest(QObject* context, std::function<void()> action)
{
    // A signal handler may do next to nothing, so it only wakes the event loop.
    static const int wakeUp = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        std::signal(number, [](int) { eventfd_write(wakeUp, 1); });

    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [action] {
        if (eventfd_t count = 0; eventfd_read(wakeUp, &count) == 0)
            action();
    });
    new SessionEndWatch(context, std::move(action));
}

void SetDesktopHandler(std::function<bool(const DesktopRequest&)> handler)
{
    desktopHandler = std::move(handler);
}
