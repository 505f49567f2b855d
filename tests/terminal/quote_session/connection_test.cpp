// A connection against the practice quote server: routes, delivery, and the end of a line.
#include "platform/clock.h"
#include "practice/proxy/proxy_server.h"
#include "practice/quote/quote_server.h"
#include "support/prompt_script.h"
#include "support/terminal/securities.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/quote_session.h"
#include "terminal/quote_session/transport/connection_loss.h"
#include "window.h"

#include <QRandomGenerator>

using practice::Fault;
using testing::ElementsAre;
using Message = TestWindow::Message;

namespace {

constexpr int kKeepAliveCode = 4;

class Connection : public SecuritiesTest {
protected:
    void SetUp() override
    {
        g_proxySettings = {};
        g_preLoginPhase = false;
        ASSERT_TRUE(m_server.Start());
        g_quoteConn->SetHost("127.0.0.1", m_server.Port());
        m_window.handler = [this](const Message& message) {
            if (message.number == UM_HQ_ANSWER && !IsAnswerDamaged(QuoteChannel::Quote))
                m_answered.push_back(GetAnswerHeader(QuoteChannel::Quote).serial);
            if (message.number == UM_HQ_ANSWER && IsAnswerDamaged(QuoteChannel::Quote))
                m_failed.push_back(GetAnswerHeader(QuoteChannel::Quote).serial);
            if (message.number == UM_HQ_ANSWER && m_onAnswer)
                std::exchange(m_onAnswer, {})();
        };
    }

    bool Connect()
    {
        m_window.messages.clear();
        g_quoteConn->Connect();
        EXPECT_TRUE(Eventually([&] { return m_window.Count(UM_SOCKET_CONNECTED) == 1; }));
        const bool connected = m_window.messages.back().wParam == 1;
        if (connected)
            LogIn();
        return connected;
    }
    // The server answers nothing else before it.
    void LogIn()
    {
        constexpr int kLoginPurpose = 146;
        StampRequest(0, kLoginPurpose);
        const size_t before = m_answered.size();
        EXPECT_TRUE(g_quoteProtocol->RequestLogin() && AwaitAnswers(before + 1));
        m_answered.resize(before);
        m_window.messages.clear();
        m_server.ForgetReceived();
    }
    static bool Ask(uint16_t serial, int purpose = 256)
    {
        StampRequest(serial, purpose);
        return g_quoteProtocol->RequestKeepAlive();
    }
    bool AwaitAnswers(size_t count)
    {
        return Eventually([&] { return m_answered.size() >= count; });
    }
    // Three immediate requests, whose answers then arrive in one piece.
    void AskThreeAtOnce()
    {
        m_server.Inject(Fault::Hold);
        for (const uint16_t serial : {1, 2, 3})
            Ask(serial, 40);
        ASSERT_TRUE(Eventually([&] { return m_server.Received().size() == 3; }));
        m_server.ReleaseHeld();
    }

    practice::Market m_market{{.securities = 100}};
    practice::QuoteServer m_server{m_market};
    CQuoteSession m_session;
    TestWindow m_window;
    std::vector<int> m_answered;
    std::vector<int> m_failed;        // answers that came damaged
    std::function<void()> m_onAnswer; // runs once
};

TEST_F(Connection, RequestsCarryTheirStampOverEveryRoute)
{
    EXPECT_FALSE(Ask(1));
    practice::ProxyServer proxy;
    ASSERT_TRUE(proxy.Listen());
    g_proxySettings = {.address = "127.0.0.1", .port = proxy.Port(), .relays = {{"", "localhost", proxy.Port()}}};
    for (const auto kind : {std::optional<ProxyKind>(), {ProxyKind::Socks4}, {ProxyKind::Socks5}, {ProxyKind::Http}}) {
        for (const bool relay : {false, true}) {
            g_proxySettings.hasProxy = kind.has_value();
            g_proxySettings.kind = kind.value_or(ProxyKind::Http);
            g_proxySettings.useRelay = relay;
            ASSERT_TRUE(Connect()) << g_quoteConn->GetStatus();
            m_answered.clear();
            const GatedRequests gated;
            ASSERT_TRUE(Ask(0x0801, 40) && AwaitAnswers(1));
            EXPECT_EQ(m_server.Received().back().header, QByteArray::fromHex("0c 0108 2800 02 0200 0200"));
            EXPECT_FALSE(g_quoteConn->SendRequest(QByteArray(2049, 0)));
            g_quoteConn->Disconnect();
        }
    }
    m_server.Stop();
    g_proxySettings = {};
    EXPECT_FALSE(Connect());
    EXPECT_EQ(g_quoteConn->GetStatus(), "不能连接到主站!");
}

TEST_F(Connection, AnAnswerDamagedOrTooLongEndsItsRequestAsAFailureThatItsOwnerHears)
{
    ASSERT_TRUE(Connect());
    const auto noise = [](qsizetype size) {
        QByteArray bytes(size, 0);
        std::ranges::generate(bytes, [dice = QRandomGenerator(1)]() mutable { return char(dice()); });
        return bytes;
    };
    // An empty body is no damage: its handler hears of it.
    QByteArrayList bodies = {
        QByteArray(900, 'a'), QByteArray(900, 'b'), noise(40000), QByteArray(40000, 'c'), "", "last"};
    m_server.Rewrite(kKeepAliveCode, [&](const QByteArray&) { return bodies.takeFirst(); });
    m_server.Inject(Fault::Split);
    m_server.Inject(Fault::Garble, kKeepAliveCode, 1);
    for (const uint16_t serial : {1, 2, 3, 4, 5, 6})
        ASSERT_TRUE(Ask(serial));
    ASSERT_TRUE(AwaitAnswers(3));
    EXPECT_THAT(m_answered, ElementsAre(1, 5, 6));
    EXPECT_THAT(m_failed, ElementsAre(2, 3, 4));
}

TEST_F(Connection, AnAnswerStaysCurrentWhileItsHandlerHasADialogOpen)
{
    ASSERT_TRUE(Connect());
    m_onAnswer = [&] {
        m_server.DropConnections();
        ASSERT_TRUE(Eventually([&] { return m_server.ConnectionCount() == 0; }));
        DeliverEvents();
        EXPECT_THAT(m_answered, ElementsAre(1));
        EXPECT_EQ(GetAnswerHeader(QuoteChannel::Quote).serial, 1);
    };
    AskThreeAtOnce();
    ASSERT_TRUE(Eventually([&] { return m_window.Count(UM_CONNECTION_CLOSED) == 1; }));
    EXPECT_THAT(m_answered, ElementsAre(1, 2, 3));
    EXPECT_FALSE(g_quoteConn->IsConnected());
}

TEST_F(Connection, AHandlerMayConnectAnewAndHearsNoMoreOfTheOldLine)
{
    ASSERT_TRUE(Connect());
    m_onAnswer = [&] {
        g_quoteConn->Disconnect();
        ASSERT_TRUE(Connect() && Ask(9) && AwaitAnswers(2));
    };
    AskThreeAtOnce();
    ASSERT_TRUE(AwaitAnswers(2));
    ASSERT_TRUE(Ask(10) && AwaitAnswers(3));
    EXPECT_THAT(m_answered, ElementsAre(1, 9, 10));
}

TEST_F(Connection, PushedDataComesWithoutItsMark)
{
    ASSERT_TRUE(Connect() && Ask(1) && AwaitAnswers(1));
    QByteArray pushed;
    m_window.handler = [&](const Message& message) {
        if (message.number == UM_PUSH_DATA)
            pushed = reinterpret_cast<const char*>(message.lParam);
    };
    m_server.Push("news");
    ASSERT_TRUE(Eventually([&] { return !pushed.isEmpty(); }));
    EXPECT_EQ(pushed, "news");
}

TEST_F(Connection, ACloseBeforeTheLoginSendsTheDialogToTheNextHost)
{
    ASSERT_TRUE(Connect());
    g_preLoginPhase = true;
    m_server.Inject(Fault::DropHalfway);
    Answer("与主站端不匹配的客户端");
    Ask(1);
    ASSERT_TRUE(Eventually([&] { return m_window.Count(UM_LOGIN_TRY_NEXT_HOST) == 1; }));
    EXPECT_EQ(m_window.Count(UM_LOGIN_CONNECTION_FAILED), 1);
    EXPECT_TRUE(m_answered.empty());
}

struct TestFrame : SessionFrame {
    Showing showing = Showing::Normal;
    bool worksOffline = false;
    ReconnectChoice choice{};
    QStringList calls;

    Showing HowShown() const override { return showing; }
    bool CanWorkOffline() const override { return worksOffline; }
    void ShowWaitNotice(const QString&, int seconds) override { calls << "wait " + QString::number(seconds); }
    ReconnectChoice AskToReconnect(const QString&, const QString&, bool) override
    {
        calls << "ask";
        return choice;
    }
    void DisconnectInformation() override { calls << "information"; }
    void ClosePopups() override { calls << "popups"; }
    void ResetSilentRetries() override { calls << "silently"; }
    void PostConnectCommand() override { calls << (g_reconnectRequested ? "dialog" : "idle dialog"); }
};

TEST(ConnectionLoss, TheFrameReconnectsAsksOrStaysOffline)
{
    using Arrange = void (*)(TestFrame&);
    const std::tuple<Arrange, QString, QString> cases[] = {
        {[](TestFrame&) { g_settings.useAutoConnect = true; }, "popups,silently", ""},
        {[](TestFrame&) {}, "ask", ""},
        {[](TestFrame& frame) {
             frame.choice = {true, false};
         },
         "ask,popups,dialog", ""},
        {[](TestFrame& frame) {
             frame.choice = {true, true};
         },
         "ask,popups,silently", ""},
        {[](TestFrame& frame) { frame.showing = SessionFrame::Showing::Hidden; }, "", ""},
        {[](TestFrame& frame) { frame.worksOffline = true; }, "", "进入脱机运行状态"},
        {[](TestFrame&) { g_downloadingData = g_settings.useAutoConnect = true; }, "popups,silently", "下载失败"},
        {[](TestFrame&) { g_downloadingData = g_convertingData = true; }, "", ""},
        {[](TestFrame&) { g_localDataStale = g_settings.useAutoConnect = true; }, "information,wait 300", ""},
        {[](TestFrame&) { g_connectDlg = g_answerWnd; }, "", ""},
    };
    Clock::Set(kTestDate, {9, 0});
    for (const auto& [arrange, calls, prompt] : cases) {
        TestWindow window;
        TestFrame frame;
        const QScopedValueRollback<SessionFrame*> withFrame(g_sessionFrame, &frame);
        g_connectDlg = nullptr;
        g_settings.useAutoConnect = g_downloadingData = g_convertingData = g_localDataStale = false;
        g_preLoginPhase = g_reconnectRequested = false;
        arrange(frame);
        if (!prompt.isEmpty())
            Answer(prompt);

        OnConnectionLost(QuoteChannel::Quote);
        DeliverEvents();
        EXPECT_EQ(frame.calls.join(','), calls);
        std::vector<Message> expected = {{UM_CONNECTION_CLOSED, 0, kLineClosed}};
        if (calls.endsWith("silently"))
            expected.push_back({UM_CONNECTION_CLOSED, 0, kReconnectSilently});
        if (calls.startsWith("information"))
            expected.push_back({UM_SERVER_INITIALISING});
        EXPECT_EQ(window.messages, expected) << calls;
    }
}

} // namespace
