// The surroundings that every test starts in. Include this in every test file.
#pragma once

#include "platform/desktop.h"

#include <QByteArray>
#include <QString>

#include <gmock/gmock.h>

class QTimer;

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// The clock stands at 10:30 of this Wednesday until a test moves it.
constexpr int kTestDate = 20240612;

// The test's own empty directory, ending in a slash. It is also the current directory.
QString TestDirectory();
// Copies the default installation into TestDirectory(), which it returns.
QString LayOutInstallation();
// A file of the build's bin/, such as "qx.so".
QString BuiltFile(const QString& name);

// Runs the event loop until the condition holds; false only after a generous deadline, which the time that the
// machine's load takes from the test extends. ASSERT_TRUE(Eventually(...)).
[[nodiscard]] bool Eventually(const std::function<bool()>& condition);
// Delivers what is already posted, deferred deletions included.
void DeliverEvents();

// What the code under test asked to start, open or play. None of it reaches the desktop.
const std::vector<DesktopRequest>& DesktopRequests();

// While it lives, no file can grow past a size, as on a full disk.
class FullDisk {
public:
    explicit FullDisk(qint64 room = 0);
    ~FullDisk();
    Q_DISABLE_COPY_MOVE(FullDisk)

private:
    uint64_t m_oldLimit;
};

// Holds the lock of a folder as another program of the installation would: stopped inside its hold, so that each wait
// for it ends, refused, at the first event that the waiting window lets through; or for a moment only, letting it go
// at that event. Waits() counts the waits that it ended so.
class HeldFolder {
public:
    enum class Hold { PastThePatience, AMoment };
    explicit HeldFolder(const QString& folder, Hold hold = Hold::PastThePatience);
    ~HeldFolder();
    Q_DISABLE_COPY_MOVE(HeldFolder)

    int Waits() const { return m_waits; }
    // Runs from the event loop of the next wait, before that wait ends: what a timer or a line does meanwhile.
    void DuringWait(std::function<void()> action) { m_duringWait = std::move(action); }

private:
    int m_descriptor;
    Hold m_hold;
    int m_waits = 0;
    std::function<void()> m_duringWait;
    bool m_actionPending = false;
    std::unique_ptr<QTimer> m_patience;
};

// Holds on to a file as it is now through a second link of its own, so that its inode cannot pass to a new file. Same()
// tells whether the path still names that very file: false once it was replaced, even where the file system would
// give a freed number to the next file.
class HeldFile {
public:
    explicit HeldFile(const QString& path);
    ~HeldFile();
    Q_DISABLE_COPY_MOVE(HeldFile)

    bool Held() const { return !m_link.isEmpty(); }
    bool Same() const;

private:
    QString m_path;
    QString m_link;
};

// Runs `step` in a copy of this process that kills itself at the nth moment of a write (KillAtWriteMoment). False
// when the step ended before it: the files then show what a crash at each earlier moment leaves behind.
bool DiesAtWriteMoment(int moment, const std::function<void()>& step);

// Called by main() before each test.
void EnterTestDirectory(const QString& root);

// Readable failures.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}
