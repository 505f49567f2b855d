// A seeded walk over the terminal, with the trading window in it, while every practice server drops, delays and
// garbles its answers: nothing crashes or hangs, and the centre holds no order that the walk did not confirm.
//
// A long run: KQV_WALK_SEED=n KQV_WALK_STEPS=n test_journeys_terminal --gtest_filter='Seeds/TerminalWalk.*/0'

#include "journeys/terminal/journey.h"
#include "support/walk_checks.h"
#include "terminal/workspace/commands.h"

#include <QApplication>
#include <QTest>

using practice::Fault;

namespace {

constexpr Fault kFaults[] = {Fault::Silence, Fault::Drop, Fault::DropHalfway, Fault::Split, Fault::Garble, Fault::Hold};
// qx.so keeps the machine's time, not the walk's: a quick order may wait for the answer before it and then for its own,
// each as long as the trading settings allow (120 s at most).
constexpr std::chrono::seconds kTradingWaits{2 * 120};
const QStringList kTyped = {"600000", "000001", "PFYX", "1", ".300", ".501", "06", "WT", "60", "81"};

class TerminalWalk : public TerminalJourney, public testing::WithParamInterface<uint32_t> {
protected:
    void Walk(int steps)
    {
        RandomWalk walk(WalkSeed(GetParam()), Frame());
        std::vector<QKeySequence> keys;
        for (const auto& [id, command] : g_commands.All()) {
            if (IsWalkable(command)) {
                m_commands.push_back(id);
                if (command.text.contains("闪电"))
                    m_quickOrders.push_back(id);
                if (!command.key.isEmpty())
                    keys.push_back(command.key);
            }
        }
        walk.AddKeys(keys);
        walk.SetCommandStep([&] { Command(walk); });
        walk.SetWeather([&] { Weather(walk); });
        walk.AllowRealTimeWaits(kTradingWaits);
        walk.SetConfirmedAlso(ListedConfirmations);
        ASSERT_FALSE(m_quickOrders.empty());
        walk.SetDialogRule([&](QWidget& dialog) { return LogInToTrading(walk, dialog) || FillIn(walk, dialog); });
        walk.Run(WalkSteps(steps));
        for (practice::TcpServer* server : Lines())
            server->ClearFaults(), server->ReleaseHeld();

        const auto orders = Servers().Centre().Requests(StructId::Order);
        const QStringList unconfirmed = UnconfirmedOrders(walk.Accepted(), orders);
        EXPECT_THAT(unconfirmed, testing::IsEmpty()) << ConfirmationsOf(unconfirmed, walk.Accepted(), orders);
        std::cout << "seed " << WalkSeed(GetParam()) << ": " << walk.Steps() << " steps, " << walk.Prompts()
                  << " prompts, " << walk.Dialogs() << " dialog turns, " << walk.Accepted().size() << " accepted, "
                  << orders.size() << " orders at the centre, " << m_faults << " faults, " << m_lockedSteps
                  << " steps locked\n";
    }

private:
    // Leaving the program would end the walk.
    static bool IsWalkable(const Command& command)
    {
        return !command.fillMenu && !command.text.contains("退出") && !command.text.contains("重新启动");
    }

    std::vector<practice::TcpServer*> Lines()
    {
        return {&Servers().Quotes(), &Servers().SecondQuotes(), &Servers().Ext(), &Servers().Users(),
                &Servers().Centre()};
    }

    // A registered command, or a code or function typed into the keyboard spirit.
    void Command(RandomWalk& walk)
    {
        // Whoever locked the trading bar, the walk or the idle time, unlocks it to go on with its pages.
        if (TradingLockShown())
            return UnlockTrading(kPracticePassword);
        if (walk.Chance(0.1)) {
            // A quick order on a share, once trading is open; otherwise the command explains itself.
            TypeCode(walk.Chance(0.8) ? "600000" : "000001");
            const int id = m_quickOrders[walk.Pick(int(m_quickOrders.size()))];
            RandomWalk::Trace("quick order " + g_commands.Find(id)->text);
            g_commands.Run(id);
        } else if (walk.Chance(0.5)) {
            const int id = m_commands[walk.Pick(int(m_commands.size()))];
            RandomWalk::Trace("command " + g_commands.Find(id)->text);
            g_commands.Run(id);
        } else if (QApplication::activeWindow()) {
            TypeCode(kTyped[walk.Pick(int(kTyped.size()))]);
        }
    }

    static void TypeCode(const QString& typed)
    {
        RandomWalk::Trace("typed " + typed);
        // Each key to whatever has the focus then: the first opens the keyboard spirit.
        for (const QChar character : typed + '\r')
            if (QWidget* target =
                    QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow())
                QTest::keyClick(target, character.toLatin1());
    }

    // Half the time the trading login gets the practice account, so that the walk reaches the orders.
    static bool LogInToTrading(RandomWalk& walk, QWidget& dialog)
    {
        if (!dialog.windowTitle().contains("登录交易") || !FindWidget("account", &dialog) ||
            !FindWidget("password", &dialog) || !walk.Chance(0.5))
            return false;
        RandomWalk::Trace("trading login");
        Type("account", "10000001", &dialog);
        Type("password", kPracticePassword, &dialog);
        ClickButton("登录", &dialog);
        return true;
    }

    // Half the time a quick order gets a quantity, and a password confirmation the password. The login's progress is
    // waited for.
    static bool FillIn(RandomWalk& walk, QWidget& dialog)
    {
        // A user waits for the login; the login has a time-out of its own.
        if (dialog.objectName() == "loginProgress")
            return true;
        const QWidget* submit = FindWidget("submit", &dialog);
        const bool quick =
            dialog.windowTitle().contains("闪电") && FindWidget("quantity", &dialog) && submit && submit->isEnabled();
        const bool password = dialog.windowTitle().contains("密码确认");
        if (!(quick || password) || !walk.Chance(0.5))
            return false;
        if (quick) {
            RandomWalk::Trace("quick order quantity");
            Type("quantity", QString::number(100 * (1 + walk.Pick(3))), &dialog);
            Click("submit", &dialog);
        } else {
            RandomWalk::Trace("order password");
            Type("confirmPassword", kPracticePassword, &dialog);
            Press(Qt::Key_Return);
        }
        return true;
    }

    void Weather(RandomWalk& walk)
    {
        m_lockedSteps += TradingLockShown();
        if (RandomWalk::Tracing())
            TraceNewOrders();
        if (walk.Chance(0.2))
            for (practice::TcpServer* server : Lines())
                server->ReleaseHeld();
        if (walk.Chance(0.05)) {
            ++m_faults;
            const int line = walk.Pick(int(Lines().size()));
            const int fault = walk.Pick(std::size(kFaults));
            RandomWalk::Trace(QString("fault %1 on line %2").arg(fault).arg(line));
            Lines()[line]->Inject(kFaults[fault], practice::TcpServer::kAnyCode, 1, walk.Pick(4));
        }
    }

    // Where each order came in among the steps, for following a seed.
    void TraceNewOrders()
    {
        const auto orders = Servers().Centre().Requests(StructId::Order);
        for (size_t i = m_ordersTraced; i < orders.size(); ++i)
            RandomWalk::Trace("centre order " + orders[i].Text(FieldId::Code) + ' ' + orders[i].Text(FieldId::Price) +
                              ' ' + orders[i].Text(FieldId::Quantity));
        m_ordersTraced = orders.size();
    }

    static constexpr char kPracticePassword[] = "135790";
    std::vector<int> m_commands;
    std::vector<int> m_quickOrders;
    int m_faults = 0;
    int m_lockedSteps = 0;
    size_t m_ordersTraced = 0;
};

// What the sockets do between the steps varies from run to run, so a seed is not a replay: the walks run from
// scripts/random-walk, which keeps the log of a seed that fails, and not among the tests that must pass every time.
TEST_P(TerminalWalk, DISABLED_NeitherCrashesNorHangsAndSendsOnlyWhatWasConfirmed)
{
    Walk(150);
}

// 403 quickly has a quick order wait for an answer that the centre holds back.
INSTANTIATE_TEST_SUITE_P(Seeds, TerminalWalk, testing::Values(1U, 2U, 3U, 403U));

} // namespace
