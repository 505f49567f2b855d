#include "platform/clock.h"
#include "platform/files.h"
#include "platform/wait.h"
#include "practice/proxy/proxy_server.h"
#include "support/trading/trading_fixture.h"
#include "trading/session/account_lists.h"
#include "trading/session/host_link.h"
#include "trading/session/messages.h"
#include "trading/session/reconnection.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"

#include <QDirIterator>
#include <QScopedValueRollback>

using namespace practice;
using namespace practice::centre;
using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

constexpr uint16_t kTag = 2300;
constexpr char kLostWarning[] = "系统不会自动重发";

TradeRequest BuyOrder(int quantity = 100, const QString& holder = "A100000001")
{
    return TradeRequest::Instruction(StructId::Order, 804, kTag)
        .Set(FieldId::Operation, 0)
        .Set(FieldId::AccountType, AccountType::ShanghaiA)
        .Set(FieldId::HolderCode, holder)
        .Set(FieldId::Code, "600000")
        .Set(FieldId::Price, PriceToText(10.5f, 2))
        .Set(FieldId::Quantity, quantity)
        .SetWhenSent(FieldId::BatchNumber, PreviousContractNumber);
}

TradeRequest FundsQuery(uint16_t kind = 805)
{
    return TradeRequest::Query(StructId::Funds, kind, kTag).Set(FieldId::Currency, -1);
}

QString ContractOf(const trade_answer& answer)
{
    return answer.Record(AnswerOf(StructId::Order)).value().FirstLine().GetItemValueFromID(FieldId::ContractNumber);
}

class Requester : public TradingFixture {
protected:
    const int orderCode = TradingCentre::CodeOf(StructId::Order);
    const int fundsCode = TradingCentre::CodeOf(StructId::Funds);
    RecordingPage page;

    std::vector<CentreRequest> Orders() { return Centre().Requests(StructId::Order); }
    bool OrdersArrive(size_t count)
    {
        return Eventually([&] { return Orders().size() == count; });
    }
    static bool LogsInAgain()
    {
        return Eventually([] { return MainSession().IsLoggedIn() && MainSession().IsIdle(); });
    }
    static bool Disconnects()
    {
        return Eventually([] { return MainSession().State() == SessionState::Disconnected; });
    }
};

TEST_F(Requester, AnOrderIsSentAndLoggedWithNoPasswordInTheClear)
{
    SetIni(TradeSettingsPath(), "Other", "WRITEDATA", "1");
    LogIn();
    ASSERT_TRUE(g_requester.Send(BuyOrder()));
    EXPECT_TRUE(IsRequestBusy());
    EXPECT_FALSE(LogBusyClick(QEvent::MouseButtonPress));
    EXPECT_TRUE(LogBusyClick(QEvent::KeyPress));
    ASSERT_TRUE(page.WaitForAnswers(1));

    EXPECT_FALSE(IsRequestBusy());
    EXPECT_FALSE(ReadAnswerHead(kTag + 1));
    EXPECT_NE(ContractOf(ReadAnswerHead(kTag).value()), "");
    EXPECT_EQ(Orders().at(0).Text(FieldId::Price), "10.50");
    EXPECT_EQ(Orders().at(0).Text(FieldId::TradePassword), kPracticePassword);
    const auto prefix = ByteReader(Orders().at(0).prefix).Read<trade_request_prefix>();
    EXPECT_EQ(+prefix.sessionId, MainSession().session_id);
    EXPECT_EQ(+prefix.sequence, 6u);

    const QString log = FromGbk(ReadFile(g_tradeLogPath).value());
    for (const char* entry : {"系统正常启动", "20240612 10:30:00 请求(100):", "请求(202):", "134=******", "应答:"})
        EXPECT_TRUE(log.contains(entry)) << entry;
    EXPECT_TRUE(ReadFile(TradeCacheDir() + "dead.log").value().contains("g_AtomSend=1"));
    for (QDirIterator files(g_tradeUserDir, QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
        EXPECT_FALSE(ReadFile(files.next()).value().contains(kPracticePassword)) << files.filePath();
    for (const ReceivedRequest& request : Centre().Received())
        EXPECT_FALSE(request.header.contains(kPracticePassword)) << request.code;
}

TEST_F(Requester, EachRequestOfABatchFollowsTheHandlingOfTheAnswerBefore)
{
    LogIn();
    page.onAnswer = [](const trade_answer& answer) {
        if (answer.kind != 804)
            return;
        g_answerWaitText = ContractOf(answer);
        // A handler may ask in its turn, and wait for that too.
        EXPECT_TRUE(g_requester.Send(FundsQuery(1)) && g_requester.Send(FundsQuery(2)));
    };
    Centre().ForgetReceived();
    EXPECT_TRUE(g_requester.Send(BuyOrder(100)) && g_requester.Send(BuyOrder(200)));
    ASSERT_TRUE(page.WaitForAnswers(6));

    EXPECT_THAT(Centre().ReceivedCodes(),
                ElementsAre(orderCode, fundsCode, fundsCode, orderCode, fundsCode, fundsCode));
    EXPECT_EQ(Orders().at(1).Text(FieldId::BatchNumber), ContractOf(page.answers.at(0)));
}

TEST_F(Requester, WhatThePreviousAnswerPostedIsHandledBeforeTheNextRequestGoesOut)
{
    LogIn();
    page.onAnswer = [this](const trade_answer&) { PostMsg(&page, UM_REQUEST_ENDED); };
    ASSERT_TRUE(g_requester.Send(BuyOrder(100)));
    ASSERT_TRUE(g_requester.Send(BuyOrder(200)));
    // The first order's ending came in before the second left.
    EXPECT_THAT(page.messages, ElementsAre(UM_ANSWER_ARRIVED, UM_REQUEST_ENDED));
    ASSERT_TRUE(page.WaitForAnswers(2));
}

TEST_F(Requester, TheWembEditionWaitsForTheFirstAnswerOfABatch)
{
    LogIn();
    g_edition = Edition::Wemb;
    page.onAnswer = [](const trade_answer& answer) { g_answerWaitText = ContractOf(answer); };
    ArmAnswerWait();
    EXPECT_TRUE(g_requester.Send(BuyOrder()) && WaitForAnswer());
    EXPECT_EQ(page.answers.size(), 1u);
    EXPECT_EQ(Orders().at(0).Text(FieldId::BatchNumber), "");

    Centre().Inject(Fault::Drop, orderCode);
    Answer(kLostWarning);
    ArmAnswerWait();
    ASSERT_TRUE(g_requester.Send(BuyOrder()));
    EXPECT_FALSE(WaitForAnswer());
}

TEST_F(Requester, AWaitingOrderKeepsTheAccountForWhichItWasMade)
{
    LogIn();
    SelectAccount(AddAccount(), "10000003");
    page.onAnswer = [](const trade_answer&) { SelectAccount(0); };
    EXPECT_TRUE(g_requester.Send(FundsQuery()) && g_requester.Send(BuyOrder(100, "A200000001")));
    EXPECT_TRUE(g_requester.Send(BuyOrder()));
    ASSERT_TRUE(page.WaitForAnswers(3));

    EXPECT_EQ(Orders().at(0).Text(FieldId::Account), kSecondAccount);
    EXPECT_EQ(Orders().at(0).Text(FieldId::FundAccount), "10000003");
    EXPECT_EQ(Orders().at(1).Text(FieldId::Account), kFirstAccount);
}

// Field 121 names the fund account of the account box's line: the one chosen there, else the account itself.
TEST_F(Requester, EveryRequestNamesTheAccountThatTheAccountBoxChose)
{
    LogIn();
    const int second = AddAccount();
    EXPECT_EQ(Centre().Requests(StructId::HolderList).at(0).Text(FieldId::FundAccount), QString(kFirstAccount));
    size_t asked = 0;
    for (const auto& [slot, chosen, named] : {std::tuple{0, "", kFirstAccount},
                                              {second, "", kSecondAccount},
                                              {second, "10000003", "10000003"},
                                              {0, "", kFirstAccount}}) {
        SCOPED_TRACE(testing::Message() << slot << " " << chosen);
        SelectAccount(slot, chosen);
        ASSERT_TRUE(g_requester.Send(FundsQuery()));
        ASSERT_TRUE(page.WaitForAnswers(++asked));
        EXPECT_EQ(Centre().Requests(StructId::Funds).back().Text(FieldId::FundAccount), QString(named));
        EXPECT_TRUE(page.answers.back().Record(AnswerOf(StructId::Funds)).value().Succeeded());
    }
}

TEST_F(Requester, AnOrderWhoseAnswerIsLostIsNeverSentAgainAndTheUserIsTold)
{
    LogIn();
    size_t sent = 0;
    for (const Fault fault : {Fault::Drop, Fault::DropHalfway, Fault::Silence}) {
        page.messages.clear();
        Centre().Inject(fault, orderCode);
        Answer(kLostWarning);
        ASSERT_TRUE(g_requester.Send(BuyOrder()));
        ASSERT_TRUE(OrdersArrive(++sent));
        if (fault == Fault::Silence)
            Clock::Advance(25s);
        // The next order of the batch gives up with the line.
        EXPECT_FALSE(g_requester.Send(BuyOrder(200)));
        ASSERT_TRUE(page.WaitForMessage(UM_REQUEST_ENDED));
        ASSERT_TRUE(Eventually(AllAnswered));

        ReconnectAccount(0);
        ASSERT_TRUE(LogsInAgain());
        EXPECT_EQ(Orders().size(), sent);
        EXPECT_TRUE(page.answers.empty());
    }

    Centre().Inject(Fault::Drop, fundsCode);
    Answer("本次查询没有完成");
    ASSERT_TRUE(g_requester.Send(FundsQuery()));
    EXPECT_TRUE(Disconnects() && Eventually(AllAnswered));
}

TEST_F(Requester, AfterTheCentreRestartsTheAccountIsBackAndStillLocked)
{
    ProxyServer proxy;
    ASSERT_TRUE(proxy.Listen());
    ASSERT_TRUE(SaveProxySettings({true, ProxyKind::Socks5, "127.0.0.1", proxy.Port()}, g_tradeUserDir));
    LogIn(kSecondAccount);
    const uint32_t sessionId = MainSession().session_id;
    const QStringList furtherAccounts = MainSession().furtherAccounts;
    static std::vector<int> events;
    g_hostEventFn = [](const char*, int, const char*, int, int event, int, intptr_t) {
        return events.push_back(event), 0;
    };
    g_tradingLocked = true;

    Centre().Stop();
    ASSERT_TRUE(Disconnects());
    EXPECT_EQ(MainSession().JyStatus(), kStatusLocked);
    Answer("系统尝试重新连接失败!");
    // The query waits for the line, which is not made again: the page hears that its request has ended.
    EXPECT_TRUE(g_requester.Send(FundsQuery()));
    EXPECT_EQ(MainSession().State(), SessionState::Reconnecting);
    ASSERT_TRUE(Eventually(AllAnswered));
    ASSERT_TRUE(page.WaitForMessage(UM_REQUEST_ENDED));
    EXPECT_FALSE(g_requester.IsHolding());

    ASSERT_TRUE(Centre().Start());
    Centre().ForgetReceived();
    events.clear();
    Clock::Advance(g_serverOptions.reconnectInterval);
    ASSERT_TRUE(LogsInAgain());
    EXPECT_THAT(Centre().ReceivedCodes(), ElementsAre(kServerInfo, kSessionKey, kLogin, kKeepAlive));
    EXPECT_THAT(events, ElementsAre(HOST_TRADING_LOCKED));
    EXPECT_EQ(MainSession().JyStatus(), kStatusLoggedIn | kStatusLocked);
    EXPECT_EQ(MainSession().session_id, sessionId);
    EXPECT_EQ(MainSession().furtherAccounts, furtherAccounts);
    EXPECT_TRUE(g_requester.Send(FundsQuery()) && page.WaitForAnswers(1));
}

TEST_F(Requester, ARefusedReloginLeavesTheAccountDisconnectedButKnown)
{
    LogIn();
    Centre().Spoil(Mishap::Refusal, kLogin);
    Answer(TradingCentre::kMishapText);
    ReconnectAccount(0);
    ASSERT_TRUE(Eventually(AllAnswered));
    EXPECT_EQ(MainSession().State(), SessionState::Disconnected);

    ReconnectAccount(0);
    EXPECT_TRUE(LogsInAgain());
}

TEST_F(Requester, AnotherAccountsLostLineDoesNotEndThePagesRequest)
{
    LogIn();
    const int other = AddAccount();
    Centre().Inject(Fault::Hold, orderCode);
    ASSERT_TRUE(g_requester.Send(BuyOrder()) && OrdersArrive(1));
    DropConnection(other);
    DeliverEvents();
    EXPECT_TRUE(IsRequestBusy());

    Centre().ReleaseHeld();
    ASSERT_TRUE(page.WaitForAnswers(1));
    EXPECT_THAT(page.messages, ElementsAre(UM_ANSWER_ARRIVED));
}

TEST_F(Requester, FailuresEndThePagesRequestWithOneMessage)
{
    LogIn();
    const std::tuple<Mishap, const char*, bool> cases[] = {
        {Mishap::NegativeStatus, "请求处理失败,错误代码:-3", true},
        {Mishap::BadDigest, "数字签名验证错误!", false},
        {Mishap::ClosingNotice, TradingCentre::kMishapText, false},
        {Mishap::EvictionNotice, TradingCentre::kMishapText, false},
    };
    for (const auto& [mishap, text, keepsLine] : cases) {
        DeliverEvents();
        page.messages.clear();
        Centre().Spoil(mishap, fundsCode);
        Answer(text);
        ASSERT_TRUE(g_requester.Send(FundsQuery()));
        ASSERT_TRUE(page.WaitForMessage(UM_REQUEST_ENDED)) << text;
        EXPECT_THAT(page.messages, ElementsAre(UM_REQUEST_ENDED));
        EXPECT_EQ(MainSession().IsLoggedIn(), keepsLine);
        EXPECT_FALSE(IsRequestBusy());
        ReconnectAccount(0);
        ASSERT_TRUE(LogsInAgain());
    }
}

TEST_F(Requester, KeepAlivesAndIdleNoticesReachNoPageAndEndNoRequest)
{
    LogIn();
    Centre().Inject(Fault::Hold, kKeepAlive);
    Clock::Advance(40s);
    ASSERT_TRUE(Eventually([&] { return Centre().Received(kKeepAlive).size() == 1; }));
    EXPECT_FALSE(IsRequestBusy());

    Centre().SendNotice(centre::PacketCode(4302), "ignored");
    QTimer::singleShot(0, [&] { Centre().ReleaseHeld(); }); // both arrive run together
    ASSERT_TRUE(g_requester.Send(FundsQuery()) && page.WaitForAnswers(1));
    EXPECT_THAT(page.messages, ElementsAre(UM_ANSWER_ARRIVED));
}

TEST_F(Requester, LeavingUnderAWaitingOrderSendsNothing)
{
    LogIn();
    Centre().Inject(Fault::Silence, fundsCode);
    ASSERT_TRUE(g_requester.Send(FundsQuery()));
    // Even when another account has taken the slot by the time that the wait unwinds.
    QTimer::singleShot(0, [&] { LogIn(kSecondAccount); });
    EXPECT_FALSE(g_requester.Send(BuyOrder()));
    EXPECT_TRUE(Orders().empty());

    g_exitedFlag = true;
    Answer("您已经退出了交易系统");
    EXPECT_FALSE(g_requester.Send(BuyOrder()));
}

TEST_F(Requester, WhatCannotBeBuiltHoldsNoTurn)
{
    LogIn();
    EXPECT_FALSE(g_requester.Send(FundsQuery().Set(FieldId::Text, QString(kMaxRequestRecordSize, 'x'))));
    EXPECT_FALSE(g_requester.Send(TradeRequest::Query(StructId(9998), 805, kTag)));
    EXPECT_FALSE(IsRequestBusy());
}

TEST_F(Requester, TheThrottleOnlyWarnsAndNotInABatch)
{
    Centre().Options().remoteSettings.SetInt("WTCONTROL", "FRESHPERMINUTE", 3);
    LogIn();
    const auto send = [](int count) {
        while (count-- > 0)
            EXPECT_TRUE(g_requester.Send(FundsQuery()));
    };
    send(4);
    Answer("请不要操作过快");
    send(1);
    EXPECT_TRUE(AllAnswered());
    const QScopedValueRollback batch(g_batchRunning, true);
    send(5);
}

TEST_F(Requester, ListsAreFetchedAfreshOnceAndAnnounced)
{
    LogIn();
    Centre().Options().pageLines = 2;
    Centre().Script(StructId::AccountExtras, [](const WtLine&) {
        CWtCommon extras;
        for (int n = 1; n <= 5; ++n)
            extras.AddLine(
                WtLine().SetItemValue(FieldId::FundCompany, n).SetItemValue(FieldId::CompanyAccount, n * 11));
        return extras;
    });
    CTradeSession& session = MainSession();
    session.extras.showAtRow = 3;
    EXPECT_TRUE(RequestHolderList(session) && RequestHolderList(session));
    ASSERT_TRUE(page.WaitForMessage(UM_HOLDERS_LOADED));
    EXPECT_TRUE(RequestBankList(session) && RequestAccountExtras(session));
    ASSERT_TRUE(page.WaitForMessage(UM_REQUEST_ENDED));

    EXPECT_THAT(page.messages, ElementsAre(UM_HOLDERS_LOADED, UM_BANKS_LOADED, UM_SHOW_LIST, UM_REQUEST_ENDED));
    EXPECT_EQ(session.holders.entries.size(), 7u);
    EXPECT_EQ(session.extras.accountOfCompany.value("5"), "55");

    Centre().Inject(Fault::Drop, TradingCentre::CodeOf(StructId::HolderList), 1, 1);
    Answer("本次查询没有完成");
    ASSERT_TRUE(RequestHolderList(session) && Disconnects() && Eventually(AllAnswered));
    EXPECT_EQ(session.holders.state, ListState::NotLoaded);
    EXPECT_EQ(session.holders.entries.size(), 7u);
}

} // namespace
