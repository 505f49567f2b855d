// A trading installation in the test's directory, with the practice centre behind it. LogIn() needs no dialog.
//
//     TEST_F(TradingFixture, OrderReachesTheCentre)
//     {
//         LogIn();
//         RecordingPage page;
//         ASSERT_TRUE(g_requester.Send(...));
//         ASSERT_TRUE(page.WaitForAnswers(1));
//         EXPECT_EQ(Centre().Requests(StructId::Order).size(), 1u);
//     }
//
// Time-outs, keep-alives and reconnects come only when the test calls Clock::Advance.
#pragma once

#include "platform/messages.h"
#include "practice/centre/trading_centre.h"
#include "practice/market/market.h"
#include "support/environment.h"
#include "support/prompt_script.h"
#include "trading/session/library_lifetime.h"
#include "trading/session/login/login_sequence.h"
#include "trading/session/requester.h"

constexpr char kFirstAccount[] = "10000001";
constexpr char kSecondAccount[] = "10000002";
constexpr char kPracticePassword[] = "135790";

// Changes one key of a settings file.
void SetIni(const QString& path, const QString& section, const QString& key, const QString& value);
// What the user would type for a fund account. Call it after InitEnvironment, which keys the password cipher.
login_form FormFor(const QString& account, const QByteArray& password = kPracticePassword);

class TradingFixture : public testing::Test {
protected:
    // Lays out the installation and sets the environment up in shell mode. Orders ask for no password.
    TradingFixture();
    ~TradingFixture() override;

    practice::Market& Market() { return m_market; }
    practice::TradingCentre& Centre() { return m_centre; }

    // Again, after changing the edition or for host mode.
    void InitEnvironment(bool shellMode = true);
    // The centres of connect.cfg, by their loopback ports; at first only Centre().
    void ListCentres(const std::vector<quint16>& ports);

    // As QX_Login does, reading the settings files first. Ends the test when the login fails.
    void LogIn(const QString& account = kFirstAccount);
    // A further account, which does not become the current one. Gives its slot.
    int AddAccount(const QString& account = kSecondAccount);
    // The text of the failure; empty after a success.
    QString TryLogIn(const login_form& form, LoginStyle style = LoginStyle::Interactive);

private:
    practice::Market m_market;
    practice::TradingCentre m_centre{m_market};
};

// Stands in for the current page while it lives, and keeps what the session sends it.
class RecordingPage : public QObject, public MessageReceiver {
public:
    RecordingPage() { g_answerTargetWnd = this; }

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    [[nodiscard]] bool WaitForAnswers(size_t count) const;
    [[nodiscard]] bool WaitForMessage(int message) const;

    std::vector<int> messages;
    std::vector<trade_answer> answers;
    // Runs as the page's answer handler.
    std::function<void(const trade_answer&)> onAnswer;
};
