// What the desktop does for us: other programs, modules, documents and sounds.
#pragma once

#include <QLibrary>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

// The file that a setting means: "x.exe" is also looked for as "x", and "x.dll" as "x.so". Empty when there is none.
QString FindProgramFile(const QString& path);

// The claim on the practice servers that the launcher hands the program: a descriptor, named in KQV_SERVERS_CLAIM,
// that holds a shared lock on a file for as long as it is open, so that the servers stay while the program runs.
// Taken before anything is started, so that no other program inherits it; only a new copy of this one is handed it.
void TakeServersClaim();
enum class ServersClaim { Kept, HandedOn };

// Starts a program that outlives this one, with no shell, in `directory` or else its own. Gives its process id.
std::optional<qint64> StartProgram(const QString& path, const QStringList& arguments = {},
                                   const QString& directory = {}, ServersClaim claim = ServersClaim::Kept);

// A shared library loaded by path. Its code stays mapped until the process ends, since Qt may still point into it.
// A file that is not a whole library of this machine (half copied, say) is not loaded.
class Module {
public:
    explicit Module(const QString& path);

    bool IsLoaded() const { return m_library.isLoaded(); }
    QString Error() const { return m_problem.isEmpty() ? m_library.errorString() : m_problem; }
    // module.Find<int(const char*)>("Name"); null when it exports no such function.
    template <typename Function>
    Function* Find(const char* name)
    {
        return IsLoaded() ? reinterpret_cast<Function*>(m_library.resolve(name)) : nullptr;
    }
    // Likewise, into a pointer that gives the type. False when there is none.
    template <typename Function>
    bool Bind(Function*& function, const char* name)
    {
        return (function = Find<Function>(name)) != nullptr;
    }

private:
    QLibrary m_library;
    QString m_problem;
};

// In the program that the user has chosen for its kind.
bool OpenFile(const QString& path);
bool IsWebAddress(const QString& address);
// In the user's browser. Refuses all but http and https.
bool OpenWebAddress(const QString& address);

void Beep();
// Returns at once. Beeps when the file or a player is missing.
void PlayWave(const QString& path);

// Calls the action from the event loop on SIGTERM, SIGINT and SIGHUP, and when the desktop session ends, for as
// long as the context lives.
void OnTerminationRequest(QObject* context, std::function<void()> action);

struct DesktopRequest {
    enum Kind { Start, Open, Browse, Sound } kind;
    QString target; // empty for a beep
    QStringList arguments;
    ServersClaim claim = ServersClaim::Kept; // of a program started
};
// For tests: sees each request first, and takes it over by returning true.
void SetDesktopHandler(std::function<bool(const DesktopRequest&)> handler);
