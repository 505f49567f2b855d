#include "libs/dbase/dbf_table.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "practice/quote/file_formats.h"
#include "support/environment.h"
#include "support/prompt_script.h"
#include "support/terminal/installed.h"
#include "support/terminal/securities.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/login/login_sequence.h"
#include "terminal/quote_session/login/trade_verification.h"

#include <QFile>
#include <QFileInfo>

#include <deque>

namespace {

using namespace std::chrono_literals;
using practice::Fault;
using testing::ElementsAre;

class Login : public InstalledTest {
protected:
    // `meanwhile` runs whenever the login waits.
    LoginOutcome Run(const std::function<void()>& meanwhile = [] {})
    {
        CLoginSequence login;
        LoginOutcome outcome{};
        m_hostsTried.clear();
        QObject::connect(&login, &CLoginSequence::AttemptStarted,
                         [this] { m_hostsTried.push_back(g_quoteHosts.primary); });
        QObject::connect(&login, &CLoginSequence::StatusChanged, [this](const QString& text) { m_status = text; });
        QObject::connect(&login, &CLoginSequence::Ended, [&outcome](LoginOutcome ended) { outcome = ended; });
        Quotes().ForgetReceived();
        Servers().Ext().ForgetReceived();
        login.Start();
        EXPECT_TRUE(Eventually([&] {
            meanwhile();
            DeliverEvents();
            return !login.IsRunning();
        }));
        Quotes().ClearFaults();
        return outcome;
    }

    // Without repeats.
    static std::vector<int> PurposesAt(const practice::TcpServer& server)
    {
        std::vector<int> purposes;
        for (const practice::ReceivedRequest& request : server.Received())
            purposes.push_back(ByteReader(request.header).Read<request_header>().purpose);
        purposes.erase(std::unique(purposes.begin(), purposes.end()), purposes.end());
        return purposes;
    }

    static void UseOneHost() { Configure("HQHOST", "HostNum", "1"); }

    QString m_status;
    std::vector<int> m_hostsTried;
};

TEST_F(Login, FirstFetchesEverythingAndTheSecondNoList)
{
    Quotes().Files().Set("hostbak.ini", "[HQHOST]\r\n");
    Quotes().Files().Set("firm.txt", QByteArray(4096, 'x'));
    Configure("Other", "OtherFileName", "firm.txt");
    LogIn();
    EXPECT_THAT(PurposesAt(Quotes()), ElementsAre(123, 146, 141, 153, 124, 125, 148, 112, 144, 111, 107, 109, 108, 110,
                                                  119, 120, 121, 122, 117, 118));
    EXPECT_THAT(PurposesAt(Servers().Ext()), ElementsAre(101, 105, 102, 103, 104));
    EXPECT_EQ(ByteReader(Quotes().Received(16).front().body).At(2).U16(), 50);
    EXPECT_EQ(ByteReader(Quotes().Received(15).front().body).At(2).U16(), 20);
    for (const char* file :
         {"hq_cache/szex.tnf", "hq_cache/base.dbf", "hq_cache/gbbq", "vora.cfg", "tmp/127.0.0.1.ini"})
        EXPECT_GT(FileSize(UserPath(file)), 0) << file;
    EXPECT_EQ(FileSize(UserPath("firm.txt")), 4096);
    EXPECT_FALSE(g_conceptSectors.empty());
    EXPECT_TRUE(g_dsOnline);

    ASSERT_EQ(Run(), LoginOutcome::Online);
    EXPECT_THAT(PurposesAt(Quotes()), ElementsAre(123, 146, 141, 153, 124, 148, 112, 144, 111));
    EXPECT_THAT(PurposesAt(Servers().Ext()), ElementsAre(101, 105, 102));

    ++Quotes().Settings().listRevision;
    ASSERT_EQ(Run(), LoginOutcome::Online);
    EXPECT_FALSE(Quotes().Received(1104).empty());
    EXPECT_THAT(PurposesAt(Quotes()), testing::Not(testing::Contains(testing::AnyOf(120, 122))));
}

// What the servers send again at every login is left on disk as it is when it has not changed, so that a login waits
// for no disk; a file that differs from the answer is replaced.
TEST_F(Login, AnswersThatHaveNotChangedAreNotWrittenAgain)
{
    const char* const kept[] = {"tmp/needautoup.dat", "tmp/rxxm.cfg", "tmp/urgent.dat", "hq_cache/dsmarket.dat"};
    LogIn();
    std::deque<HeldFile> first;
    for (const char* file : kept)
        ASSERT_TRUE(first.emplace_back(UserPath(file)).Held()) << file;
    const QByteArray categories = ReadFile(UserPath("tmp/rxxm.cfg")).value_or("");

    ASSERT_EQ(Run(), LoginOutcome::Online);
    for (size_t n = 0; n < std::size(kept); ++n)
        EXPECT_TRUE(first[n].Same()) << kept[n];

    SaveFile(UserPath("tmp/rxxm.cfg"), "mine");
    ASSERT_EQ(Run(), LoginOutcome::Online);
    EXPECT_EQ(ReadFile(UserPath("tmp/rxxm.cfg")), categories);
}

// The login's last save, made on the servers' last answer, waits for a folder that another program holds a moment: the
// events of the wait may end the login and take it away, and what it saves is saved all the same.
TEST_F(Login, ALoginTakenAwayWhileItsSaveWaitsForTheFolderStillSavesIt)
{
    UseOneHost();
    LogIn();
    const QString user = g_sessionUser;
    Profile config(ConnectConfigPath());
    config.SetText("USER", "UserName", "another");
    ASSERT_TRUE(config.Save());

    auto login = std::make_unique<CLoginSequence>();
    login->Start();
    {
        HeldFolder held(QFileInfo(ConnectConfigPath()).absolutePath(), HeldFolder::Hold::AMoment);
        held.DuringWait([&] { login.reset(); });
        EXPECT_TRUE(Eventually([&] { return !login; }));
        EXPECT_EQ(held.Waits(), 1);
    }
    EXPECT_EQ(Profile(ConnectConfigPath()).Text("USER", "UserName"), user);
}

TEST_F(Login, ConfigurationOutOfRangeFallsBack)
{
    SaveFile(ConnectConfigPath(), "[Other]\nLogoTimeOut=0\nUseLocalData=1\ndocpath=old\\bars\n"
                                  "[UserHost]\nWtUserVerifyStyle=7\n[VitalBtn]\nBtnNum=2\nBtnType01=2\nBtnType02=-1\n"
                                  "[Integrity]\nChatAreaNum=2\nAreaType01=3\nAreaType02=1\nURLDataNum02=99\n");
    SaveFile(HomePath("userhost.cfg"), "[YYBInfo]\nYYBNum=250\n");
    LoadConnectConfig();
    const connect_config& config = g_connectConfig;
    EXPECT_EQ(config.logoTimeOut, 8s);
    EXPECT_EQ(config.verifyStyle, VerifyStyle::None);
    EXPECT_TRUE(config.noAutoup);
    EXPECT_EQ(g_dataDir, g_homeDir + "old/bars/");
    EXPECT_EQ(config.vitalButtons.at(0).command, 33029);
    EXPECT_EQ(config.vitalButtons.at(1).command, 0);
    ASSERT_EQ(config.assistPages.size(), 1U);
    EXPECT_EQ(config.assistPages[0].fields.size(), 10U);
    EXPECT_EQ(LoadBranchList().entries.size(), 200U);

    EXPECT_EQ(Run(), LoginOutcome::Failed);
    EXPECT_EQ(m_status, "不能连接到行情主站!");
}

TEST_F(Login, EditionsSkipSteps)
{
    Configure("Other", "DebugMode", "1");
    LogIn();
    EXPECT_EQ(PurposesAt(Quotes()).back(), 110);

    Configure("Other", "DebugMode", "0");
    Configure("Other", "LittleFluxVersion", "1");
    ++Quotes().Settings().listRevision;
    Quotes().Settings().versionRefusal = "not examined";
    LogIn();
    EXPECT_TRUE(FileExists(HqCachePath("block.dat")));
    EXPECT_FALSE(FileExists(HqCachePath("zhb.zip")));
}

TEST_F(Login, BaseTableKeepsTheMarketsApart)
{
    stock_code_record records[] = {MakeStockRecord(MARKET_SZ, "000001", "平安银行"),
                                   MakeStockRecord(MARKET_SH, "000001", "上证指数")};
    for (stock_code_record& record : records) {
        record.baseInfoChanges = 1;
        record.tradableShares = 10;
    }
    ASSERT_TRUE(UpdateBaseTable({records, 1}, {records + 1, 1}));
    records[1].tradableShares = 20;
    ASSERT_TRUE(UpdateBaseTable({}, {records + 1, 1}));

    const DbfTable table = DbfTable::Load(BaseTablePath()).value();
    EXPECT_EQ(table.Fields().size(), 37U);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Number(0, table.Column("LTAG")), 10);
    EXPECT_EQ(table.Number(1, table.Column("LTAG")), 20);
}

TEST_F(Login, ServerThatDiesOrFallsSilentAtAnyStepLeavesTheOldTables)
{
    UseOneHost();
    LogIn();
    const QByteArray table = ReadFile(CodeTablePath(MARKET_SZ)).value();
    practice::QuoteSettings& settings = Quotes().Settings();
    ++settings.listRevision;
    ++settings.capitalRevision;

    for (const int code : {30, 13, 4059, 2, 4101, 5, 4062, 1102, 1104, 709, 704, 16, 15}) {
        SCOPED_TRACE(code);
        for (const Fault fault : {Fault::DropHalfway, Fault::Silence}) {
            ++settings.baseInfoRevision;
            SaveFile(HqCachePath("block.dat"), "old");
            Quotes().Inject(fault, code);
            if (code == 30 && fault != Fault::Silence)
                Answer("连接失败!可能原因");
            const LoginOutcome outcome = Run([&] {
                if (fault == Fault::Silence && !Quotes().Received(code).empty())
                    Clock::Advance(1s);
            });
            EXPECT_EQ(outcome, LoginOutcome::Failed);
            EXPECT_EQ(m_status, fault == Fault::Silence ? "连接超时!" : "连接失败!");
            EXPECT_FALSE(g_isOnline || g_quoteConn->IsConnected());
            EXPECT_EQ(ReadFile(CodeTablePath(MARKET_SZ)), table);
        }
    }
    LogIn();
    EXPECT_FALSE(Quotes().Received(15).empty());
}

// An answer too long for the line, or cut, ends the attempt at once, and says why.
TEST_F(Login, AnAnswerThatFailsOnTheWayEndsTheAttemptAndLeavesTheOldTables)
{
    UseOneHost();
    LogIn();
    const QByteArray table = ReadFile(CodeTablePath(MARKET_SZ)).value();
    ++Quotes().Settings().listRevision;
    for (const int code : {13, 1104, 709}) {
        SCOPED_TRACE(code);
        Quotes().Rewrite(code, [](QByteArray answer) { return answer + QByteArray(40000, 'x'); });
        EXPECT_EQ(Run(), LoginOutcome::Failed);
        EXPECT_EQ(m_status, "主站的应答数据有误,请重新连接!");
        EXPECT_FALSE(g_isOnline || g_quoteConn->IsConnected());
        EXPECT_EQ(ReadFile(CodeTablePath(MARKET_SZ)), table);
        Quotes().Rewrite(code, {});
    }
}

TEST_F(Login, RefusalsAndBadListsEndTheAttempt)
{
    practice::QuoteSettings& settings = Quotes().Settings();
    const auto expect = [this](LoginOutcome outcome, const QString& status) {
        EXPECT_EQ(Run(), outcome);
        EXPECT_TRUE(m_status.startsWith(status)) << m_status;
        EXPECT_EQ(m_hostsTried.size(), 1U);
        Quotes().Settings() = {};
    };
    settings.userRefusal = "用户已停用";
    expect(LoginOutcome::Failed, "用户已停用");
    settings.refusesService = true;
    Answer("主站拒绝提供服务");
    expect(LoginOutcome::Failed, "连接失败!");
    settings.versionRefusal = "版本太旧";
    Answer("版本太旧");
    expect(LoginOutcome::Failed, "版本太旧");

    Quotes().Rewrite(1104, [](const QByteArray&) { return QByteArray(2, 0); });
    expect(LoginOutcome::Failed, "主站的应答数据有误");
    Quotes().Rewrite(1102, [](const QByteArray&) { return ByteWriter().U16(99).Take(); });
    Answer("深圳INF数据有问题!");
    expect(LoginOutcome::Fatal, "传输深圳");

    g_tradeVerified = true;
    Quotes().Rewrite(12, [](QByteArray answer) { return answer.fill(1); });
    expect(LoginOutcome::Failed, "请求被拒绝!");
    EXPECT_FALSE(FileExists(CodeTablePath(MARKET_SZ)));
}

TEST_F(Login, UnwritableTableIsFatal)
{
    EnsureDirectory(CodeTablePath(MARKET_SH));
    Answer("不能将TNF数据存盘");
    Answer("数据存盘失败!");
    EXPECT_EQ(Run(), LoginOutcome::Fatal);
}

TEST_F(Login, DamagedDownloadKeepsTheOldFileAndIsFetchedNextTime)
{
    const std::function<QByteArray(QByteArray)> spoilers[] = {
        [](const QByteArray&) { return ByteWriter().U16(3).Bytes("cut").Take(); },
        [](QByteArray part) { return part.size() > 100 ? part.replace(50, 4, "junk") : part; },
        [](const QByteArray&) { return ByteWriter().U16(2048).Zeros(2048).Take(); }, // without end
    };
    SaveFile(HqCachePath("block.dat"), "old");
    for (const auto& spoil : spoilers) {
        Quotes().Rewrite(704, spoil);
        LogIn();
        EXPECT_EQ(ReadFile(HqCachePath("block.dat")), "old");
        EXPECT_FALSE(FileExists(HqCachePath("zhb.zip")));
    }
    Quotes().Rewrite(704, {});
    LogIn();
    EXPECT_EQ(ReadFile(HqCachePath("block.dat")), Quotes().Files().Get("block.dat"));
}

TEST_F(Login, BrokerPackageIsInstalledOnlyWhenItUnpacksCleanly)
{
    Configure("Other", "OtherFileName", "firm.ZIP");
    std::vector<practice::PackedFile> files{
        {"embwt.cfg", "new"}, {"newhost.lst", "[WTHOST]\r\nHostNum=1\r\nIPAddress01=moved\r\n"}, {"../evil", "x"}};
    const auto tradingHost = [] {
        return ReadHostList(Profile(ConnectConfigPath()), HostKind::Trading).Primary().address;
    };
    Quotes().Files().Set("firm.zip", practice::MakeZip(files));
    LogIn();
    EXPECT_FALSE(FileExists(HomePath("evil")));
    EXPECT_NE(ReadFile(HomePath("embwt.cfg")), "new");
    EXPECT_EQ(tradingHost(), "127.0.0.1");

    files.pop_back();
    Quotes().Files().Set("firm.zip", practice::MakeZip(files));
    LogIn();
    EXPECT_EQ(ReadFile(HomePath("embwt.cfg")), "new");
    EXPECT_FALSE(FileExists(UserPath("embwt.cfg")));
    EXPECT_EQ(tradingHost(), "moved");
}

TEST_F(Login, FailedHostsAreTriedInTheirOrder)
{
    Quotes().Stop();
    Servers().SecondQuotes().Stop();
    Configure("Other", "HintSwitch", "0");
    EXPECT_EQ(Run(), LoginOutcome::Failed);
    EXPECT_THAT(m_hostsTried, ElementsAre(0, 1, 0));

    Configure("Other", "ReConnectNum", "2");
    Run();
    EXPECT_THAT(m_hostsTried, ElementsAre(0, 0, 0, 1, 0));

    Configure("Other", "ReConnectNum", "0");
    Configure("Other", "RandSwitch", "1");
    Run();
    EXPECT_THAT(m_hostsTried, ElementsAre(0, 1));
    Run();
    EXPECT_THAT(m_hostsTried, ElementsAre(1));
}

TEST_F(Login, BackupStandsInForItsHost)
{
    const QByteArray port = QByteArray::number(Servers().SecondQuotes().Port());
    Quotes().Files().Set("hostbak.ini", "[HQHOST]\r\nHostNum=1\r\nIPAddress01=127.0.0.1\r\nPort01=" + port);
    LogIn();
    Quotes().Stop();
    EXPECT_EQ(Run(), LoginOutcome::Online);
    EXPECT_THAT(m_hostsTried, ElementsAre(0, 0));
    EXPECT_EQ(g_quoteConn->GetPort(), port.toInt());
    EXPECT_TRUE(IsSafeFileName(BackupListPath("../../x").sliced(UserPath("tmp/").size())));
}

TEST_F(Login, AdditionalMarketsNeverSpoilTheLogin)
{
    practice::ExtServer& ext = Servers().Ext();
    ext.Settings().refusal = "未开通";
    Answer("未开通");
    LogIn();
    EXPECT_FALSE(g_dsOnline);

    ext.Settings().refusal.clear();
    for (const int code : {9300, 9204, 9200, 9205, 9202}) {
        ext.Inject(Fault::Drop, code);
        LogIn();
        EXPECT_FALSE(g_dsOnline || ReadDsCodeCacheHeader()) << code;
    }
    LogIn();
    EXPECT_TRUE(g_dsOnline);
    EXPECT_FALSE(g_stockTable->DsRecords().empty());
}

TEST_F(Login, VerificationHoldsForItsSpanAndItsInstallation)
{
    g_tradingDate = kTestDate;
    EXPECT_TRUE(NeedsTradeVerification(true));
    ASSERT_TRUE(SaveTradeVerifyRecord("1"));
    EXPECT_EQ(FileSize(UserPath("jyverify.dat")), 136);
    for (const auto& [days, needed] : {std::pair(79, false), {80, true}, {0, false}}) {
        g_tradingDate = DateNumber(DateOf(kTestDate).addDays(days));
        EXPECT_EQ(NeedsTradeVerification(true), needed) << days;
    }
    const QScopedValueRollback elsewhere(g_homeDir, g_homeDir + "copy/");
    EXPECT_TRUE(NeedsTradeVerification(true));
}

TEST_F(Login, BrokerSoftwareIsAskedForOnlyAroundTrading)
{
    Configure("UserHost", "WtUserVerifyStyle", "4");
    EXPECT_TRUE(NeedsTradeVerification(false));
    Clock::Set(20240615, {10, 30}); // a Saturday
    EXPECT_FALSE(NeedsTradeVerification(true));
    Clock::Set(kTestDate, {20, 0});
    EXPECT_FALSE(NeedsTradeVerification(true));
    Clock::Set(kTestDate, {10, 30});
    SaveFile(HomePath("buser.ini"), "[user]\r\nvalidatetime=20240524\r\n");
    EXPECT_FALSE(NeedsTradeVerification(true));
}

} // namespace
