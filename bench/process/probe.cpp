// kqv-probe: loaded into a program with LD_PRELOAD, it watches the program from inside its own event loop and
// prints what it saw as "probe NAME VALUE" lines on standard output. The program itself is not changed.
//
//     KQV_PROBE_PAINTED   the class whose first paint counts as "started" (CGridUnit, QMainWindow)
//     KQV_PROBE_WALK      what to do after that: "charts" opens the K-line and intraday charts of 600000;
//                         "paging" opens the K-line chart and pages through KQV_PROBE_PAGES securities;
//                         "select" opens 条件选股 (.905), adds MACD买入 on 日线 and runs it over the range it
//                         starts with, all A shares; "session" keeps a chart, the trading bar and a selection
//                         every KQV_PROBE_SELECT_MINUTES going, for scripts/long-session
//     KQV_PROBE_OFFLINE   "1" works offline: the connect dialog's button for it is clicked as soon as it shows
//
// Times are CLOCK_MONOTONIC nanoseconds, which the starting process reads too. Memory is from /proc/self/status.

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <optional>
#include <typeinfo>
#include <utility>

namespace {

// Paging waits this long for the chart to paint the next security before it presses the key again anyway.
constexpr int kPageTimeoutMs = 500;
// The heartbeat's period: its lateness is how long some event held the loop.
constexpr int kHeartbeatMs = 2;
// In a walk that names its steps, a longer hold is told on the error channel with the step that it came in. A run
// over the market lets events through every 30 ms, so each of its holds comes near that.
constexpr int kToldHoldMs = 35;
constexpr int kRepaintSamples = 7;
// Memory is sampled once the first pages are behind, when caches of one security's bars have filled.
constexpr int kWarmPages = 100;
// How often a walk looks for a window that it has asked for.
constexpr int kPollMs = 20;
// What a session lets happen after a step before the next: a login's answers, the chart's first data.
constexpr int kSettleMs = 5000;

long long Now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

// A line of /proc/self/status such as "VmHWM:  34560 kB", in KiB.
long long StatusKiB(const char* field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// What the program holds of the heap, in KiB: the allocator's blocks in use, those it mapped apart among them.
double HeapInUseKiB()
{
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / 1024;
}

void Print(const QByteArray& name, double value)
{
    std::printf("probe %s %.3f\n", name.constData(), value);
    std::fflush(stdout);
}

// Units of the terminal have no meta-object of their own, so their dynamic type is asked too.
bool IsA(const QObject* object, const char* name)
{
    return object->inherits(name) || std::strstr(typeid(*object).name(), name) != nullptr;
}

// Without a window manager nothing may be active once a popup has closed: the main window is made so again,
// since its shortcuts only work while it is.
QWidget* KeyTarget()
{
    if (!QApplication::activeWindow())
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->inherits("QMainWindow")) {
                window->activateWindow();
                QCoreApplication::processEvents();
            }
    for (QWidget* widget : {QApplication::activePopupWidget(), QApplication::focusWidget(),
                            QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (widget)
            return widget;
    return nullptr;
}

void Press(Qt::Key key)
{
    if (QWidget* target = KeyTarget())
        QTest::keyClick(target, key);
}

void Type(const QString& text)
{
    for (const QChar character : text)
        if (QWidget* target = KeyTarget())
            QTest::keyClick(target, character.toLatin1());
    Press(Qt::Key_Return);
}

// The action of that text in the menu or its submenus, each filled as opening it fills it.
QAction* FindInMenu(QMenu& menu, const QString& text)
{
    emit menu.aboutToShow();
    for (QAction* action : menu.actions()) {
        if (action->isEnabled() && action->text().remove('&').section('\t', 0, 0) == text)
            return action;
        if (QAction* found = action->menu() ? FindInMenu(*action->menu(), text) : nullptr)
            return found;
    }
    return nullptr;
}

// A command of the main window's menus, picked as the user picks it there. Keys typed while the trading bar has the
// focus would fill its order form instead.
bool PickCommand(const QString& text)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<QMainWindow*>(window); frame && frame->isVisible())
            for (QAction* title : frame->menuBar()->actions())
                if (QAction* action = title->menu() ? FindInMenu(*title->menu(), text) : nullptr) {
                    action->trigger();
                    return true;
                }
    return false;
}

// Runs a step of a walk; one that holds the loop longer than kToldHoldMs is told on the error channel.
void TellIfLong(const char* step, const std::function<void()>& action)
{
    const long long start = Now();
    action();
    if (const long long took = Now() - start; took > kToldHoldMs * 1'000'000LL)
        std::fprintf(stderr, "kqv-probe: %s took %.1f ms\n", step, took / 1e6);
}

class Probe : public QObject {
public:
    Probe() : m_painted(qgetenv("KQV_PROBE_PAINTED")), m_walk(qgetenv("KQV_PROBE_WALK"))
    {
        m_pages = qEnvironmentVariableIntValue("KQV_PROBE_PAGES");
        m_offline = qEnvironmentVariableIntValue("KQV_PROBE_OFFLINE") == 1;
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_offline && event->type() == QEvent::Show)
            ClickIfOffline(watched);
        if (event->type() != QEvent::Paint)
            return false;
        if (!m_started && IsA(watched, m_painted.constData())) {
            m_started = true;
            // Reported once this paint and the flush of the window are done.
            QTimer::singleShot(0, this, [this] { OnStarted(); });
        }
        if (m_waitingFor && IsA(watched, m_waitingFor)) {
            m_waitingFor = nullptr;
            QTimer::singleShot(0, this, std::exchange(m_onPainted, {}));
        }
        return false;
    }

private:
    void ClickIfOffline(QObject* watched)
    {
        if (auto* button = qobject_cast<QAbstractButton*>(watched); button && button->objectName() == "offline")
            QTimer::singleShot(0, button, [button] {
                if (button->isEnabled())
                    button->click();
            });
    }

    void OnStarted()
    {
        Print("painted_ns", double(Now()));
        Print("started_hwm_kib", double(StatusKiB("VmHWM")));
        if (m_walk == "charts")
            WalkCharts();
        else if (m_walk == "paging")
            WalkPages();
        else if (m_walk == "select")
            WalkSelection();
        else if (m_walk == "session")
            WalkSession();
    }

    // Acts, then calls the next step once a widget of the class has painted.
    void ActThenOnPaintOf(const char* paintOf, const std::function<void()>& action, std::function<void()> next)
    {
        m_waitingFor = paintOf;
        m_onPainted = std::move(next);
        action();
    }

    void WalkCharts()
    {
        ActThenOnPaintOf(
            "CFxtUnit", [] { Type("600000"); },
            [this] {
                ActThenOnPaintOf(
                    "CZstUnit", [] { Press(Qt::Key_F5); },
                    [] {
                        // Lets the answers of both charts arrive and be drawn before the peak is read.
                        QTimer::singleShot(2000, [] {
                            Print("charts_hwm_kib", double(StatusKiB("VmHWM")));
                            Print("charts_done", 1);
                        });
                    });
            });
    }

    void WalkPages()
    {
        ActThenOnPaintOf(
            "CFxtUnit", [] { Type("600000"); },
            [this] {
                QTimer::singleShot(1000, this, [this] {
                    MeasureRepaint();
                    StartHeartbeat();
                    PageOnce();
                });
            });
    }

    // A full repaint of the window as it shows the chart, the median of several: each unit is laid out anew,
    // which drops the picture it keeps, and the whole window is painted at once.
    void MeasureRepaint()
    {
        QWidget* target = KeyTarget();
        if (!target)
            return;
        QWidget* window = target->window();
        std::vector<long long> samples;
        for (int i = 0; i < kRepaintSamples; ++i) {
            const long long start = Now();
            for (QWidget* unit : window->findChildren<QWidget*>())
                if (unit->isVisible() && IsA(unit, "CUnit")) {
                    const QSize size = unit->size();
                    unit->resize(size.width(), size.height() + 1);
                    unit->resize(size);
                }
            window->repaint();
            samples.push_back(Now() - start);
        }
        std::ranges::nth_element(samples, samples.begin() + kRepaintSamples / 2);
        Print("repaint_ms", samples[kRepaintSamples / 2] / 1e6);
    }

    void StartHeartbeat()
    {
        m_heartbeat.setTimerType(Qt::PreciseTimer);
        m_heartbeat.setInterval(kHeartbeatMs);
        m_lastBeat = Now();
        connect(&m_heartbeat, &QTimer::timeout, this, [this] {
            const long long now = Now();
            const long long hold = now - m_lastBeat - kHeartbeatMs * 1'000'000LL;
            m_longestHold = std::max(m_longestHold, hold);
            m_lastBeat = now;
            if (hold > kToldHoldMs * 1'000'000LL && *m_step)
                std::fprintf(stderr, "kqv-probe: the loop was held %.1f ms (%s)\n", hold / 1e6, m_step);
        });
        m_heartbeat.start();
    }

    void PageOnce()
    {
        if (m_paged == kWarmPages)
            Print("warm_rss_kib", double(StatusKiB("VmRSS")));
        if (m_paged == m_pages) {
            m_heartbeat.stop();
            Print("paged_rss_kib", double(StatusKiB("VmRSS")));
            Print("paged_hwm_kib", double(StatusKiB("VmHWM")));
            Print("longest_hold_ms", m_longestHold / 1e6);
            Print("unpainted_pages", m_timeouts);
            Print("paging_done", 1);
            return;
        }
        const int paged = ++m_paged;
        ActThenOnPaintOf(
            "CFxtUnit", [] { Press(Qt::Key_PageDown); }, [this] { PageOnce(); });
        QTimer::singleShot(kPageTimeoutMs, this, [this, paged] {
            if (m_paged == paged && m_waitingFor) {
                m_waitingFor = nullptr;
                ++m_timeouts;
                std::exchange(m_onPainted, {})();
            }
        });
    }

    // Waits for the dialog to open, then sets up the condition as the user does and presses 执行选股. The run lets
    // events through as it goes, so the press returns when it has ended; its status then reads "选股完毕. ".
    void WalkSelection()
    {
        Type(".905");
        WaitForWindow("CConditionSelectDlg", [this](QWidget* dialog) {
            auto* adjust = dialog->findChild<QAbstractButton*>("adjust");
            if (!AddMacdCondition(dialog) || !adjust)
                return Print("select_failed", 1);
            // First as the code benchmark selects, without 精确复权; then with it, as the dialog starts.
            adjust->setChecked(false);
            StartHeartbeat();
            for (const char* name : {"select", "select_adjusted"}) {
                m_longestHold = 0;
                const std::optional<double> ms = RunSelection(dialog);
                if (!ms)
                    return Print("select_failed", 2);
                const QByteArray prefix(name);
                Print(prefix + "_ms", *ms);
                Print(prefix + "_hold_ms", m_longestHold / 1e6);
                Print(prefix + "_selected", CountOf(dialog, "selectedCount"));
                adjust->setChecked(true);
            }
            m_heartbeat.stop();
            Print("select_stocks", CountOf(dialog, "stockCount"));
            Print("select_done", 1);
        });
    }

    // MACD买入 on 日线, chosen and added as the user does.
    static bool AddMacdCondition(QWidget* dialog)
    {
        auto* formula = dialog->findChild<QComboBox*>("formula");
        auto* period = dialog->findChild<QComboBox*>("period");
        auto* add = dialog->findChild<QAbstractButton*>("addCondition");
        const int macd = formula ? formula->findText("MACD买入 ", Qt::MatchStartsWith) : -1;
        const int day = period ? period->findText("日线") : -1;
        if (macd < 0 || day < 0 || !add)
            return false;
        formula->setCurrentIndex(macd);
        emit formula->activated(macd);
        period->setCurrentIndex(day);
        emit period->activated(day);
        add->click();
        return true;
    }

    // Milliseconds from 执行选股 to "选股完毕. "; nothing when the run did not end so. The button is clicked with the
    // mouse, as a user clicks it: in a session that click is what keeps the trading bar from locking itself (and
    // closing) after its idle minutes.
    static std::optional<double> RunSelection(QWidget* dialog)
    {
        auto* start = dialog->findChild<QAbstractButton*>("startSelection");
        auto* status = dialog->findChild<QLabel*>("status");
        if (!start || !status)
            return std::nullopt;
        const long long pressed = Now();
        QTest::mouseClick(start, Qt::LeftButton);
        const long long ended = Now();
        if (!status->text().startsWith("选股完毕")) {
            std::fprintf(stderr, "kqv-probe: the selection ended with \"%s\"\n", qUtf8Printable(status->text()));
            return std::nullopt;
        }
        return (ended - pressed) / 1e6;
    }

    // A session as a user keeps it open all day: the K-line chart of 600000, the trading bar logged in, and every
    // KQV_PROBE_SELECT_MINUTES a selection over all A shares, its dialog then closed and the chart shown again. Every
    // minute it reports the heap in use and the longest hold of the event loop in that minute.
    void WalkSession()
    {
        ActThenOnPaintOf(
            "CFxtUnit", [] { Type("600000"); },
            [this] {
                // The login dialog runs modal within the key's handler, so it is looked for before the key.
                WaitForWindow("CTradeLoginDlg", [this](QWidget* login) {
                    auto* account = login->findChild<QLineEdit*>("account");
                    auto* password = login->findChild<QLineEdit*>("password");
                    if (!account || !password)
                        return Print("session_failed", 1);
                    account->setText(qEnvironmentVariable("KQV_PROBE_ACCOUNT"));
                    password->setText(qEnvironmentVariable("KQV_PROBE_PASSWORD"));
                    QTest::keyClick(password, Qt::Key_Return);
                    QTimer::singleShot(kSettleMs, this, [this] { StartSession(); });
                });
                Press(Qt::Key_F12);
            });
    }

    void StartSession()
    {
        Print("session_ready", 1);
        m_step = "quotes";
        StartHeartbeat();
        m_minute.callOnTimeout(this, [this] {
            Print("minute_heap_kib", HeapInUseKiB());
            Print("minute_hold_ms", std::exchange(m_longestHold, 0) / 1e6);
        });
        m_minute.start(std::chrono::minutes(1));
        const int minutes = std::max(qEnvironmentVariableIntValue("KQV_PROBE_SELECT_MINUTES"), 1);
        m_selections.callOnTimeout(this, [this] { SessionSelection(); });
        QTimer::singleShot(std::chrono::minutes(1), this, [this, minutes] {
            m_selections.start(std::chrono::minutes(minutes));
            SessionSelection();
        });
    }

    void SessionSelection()
    {
        m_step = "opening 条件选股";
        bool picked = false;
        TellIfLong("opening the dialog", [&picked] { picked = PickCommand("条件选股"); });
        if (!picked)
            return Print("session_failed", 2);
        WaitForWindow("CConditionSelectDlg", [this](QWidget* dialog) {
            m_step = "the selection";
            const std::optional<double> ms = AddMacdCondition(dialog) ? RunSelection(dialog) : std::nullopt;
            Print("session_select_ms", ms.value_or(-1));
            m_step = "after the selection";
            if (auto* close = dialog->findChild<QAbstractButton*>("close"))
                TellIfLong("closing the dialog", [close] { close->click(); });
            // The result is listed in the grid, on a row of its own; the chart of 600000 comes back as the user
            // would bring it, by its code.
            QTimer::singleShot(kSettleMs, this, [this] {
                m_step = "the chart again";
                TellIfLong("showing the chart", [] { Type("600000"); });
                QTimer::singleShot(kSettleMs, this, [this] { m_step = "quotes"; });
            });
        });
    }

    static double CountOf(const QWidget* dialog, const char* name)
    {
        const auto* label = dialog->findChild<const QLabel*>(name);
        return label ? label->text().section('/', 0, 0).toDouble() : -1;
    }

    // Calls `then` once a visible window of the class is there.
    void WaitForWindow(const char* className, std::function<void(QWidget*)> then)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && IsA(window, className))
                return then(window);
        QTimer::singleShot(kPollMs, this,
                           [this, className, then = std::move(then)] { WaitForWindow(className, then); });
    }

    const QByteArray m_painted;
    const QByteArray m_walk;
    int m_pages = 0;
    bool m_offline = false;
    int m_paged = 0;
    bool m_started = false;
    const char* m_waitingFor = nullptr;
    std::function<void()> m_onPainted;
    int m_timeouts = 0;
    QTimer m_heartbeat;
    const char* m_step = "";
    QTimer m_minute;
    QTimer m_selections;
    long long m_lastBeat = 0;
    long long m_longestHold = 0;
};

void StartProbe()
{
    if (!qEnvironmentVariableIsEmpty("KQV_PROBE_PAINTED") && qobject_cast<QApplication*>(qApp))
        new Probe;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
