#include "platform/clock.h"
#include "platform/endpoint.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/environment.h"
#include "support/trading/trading_fixture.h"
#include "trading/session/files/trade_log.h"
#include "trading/session/host_link.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/settings/branch_config.h"
#include "trading/session/settings/host_list.h"
#include "trading/session/settings/remembered_lists.h"
#include "trading/session/settings/trade_settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

using Settings = TradingFixture;
using Environment = TradingFixture;

TEST_F(Settings, TheCentreBoundsTheUsersValues)
{
    const auto load = [](const char* user, const char* remote) {
        EXPECT_TRUE(SaveFile(TradeSettingsPath(), QByteArray("[Other]\n") + user));
        EXPECT_TRUE(SaveFile(RemoteSettingsPath(), QByteArray("[WTCONTROL]\n") + remote));
        LoadServerOptions();
        const trade_settings& s = g_tradeSettings;
        return std::tuple(s.idleLock, s.answerTimeout, s.quoteRefresh, s.startPage, s.startPageFixed);
    };
    EXPECT_EQ(load("", ""), std::tuple(30min, 25s, 12s, -1, false));
    EXPECT_EQ(load("LOCKTIME=1\nTIMEOUT=10\nHQUPDATE=1\nQDJM=2300", "ClientTimeout=0\nQDJM=0"),
              std::tuple(3min, 25s, 5s, 2300, false));
    EXPECT_EQ(load("LOCKTIME=5000\nTIMEOUT=300\nQDJM=2300", "HQFRESHTIME=500\nQDJM=2301"),
              std::tuple(999min, 120s, 120s, 2301, true));
    EXPECT_EQ(Profile(TradeSettingsPath()).Int("OTHER", "QDJM"), 2301);
}

// While another program holds the folder, what the centre imposes at login stays for the run without a word, over
// the user's own change that the file could not take either; the next save that succeeds writes both.
TEST_F(Settings, WhatTheCentreImposesThatCannotBeSavedStaysForTheRun)
{
    ASSERT_TRUE(SaveFile(TradeSettingsPath(), "[Other]\nLOCKTIME=5\n"));
    ASSERT_TRUE(SaveFile(RemoteSettingsPath(), "[WTCONTROL]\nQDJM=2301\n"));
    {
        const HeldFolder held(QFileInfo(TradeSettingsPath()).absolutePath());
        Profile mine = TradeSettingsFile();
        mine.SetInt("Other", "LOCKTIME", 7);
        EXPECT_FALSE(SaveTradeSettingsFile(std::move(mine)));
        LoadServerOptions();
        EXPECT_EQ(held.Waits(), 1);
    }
    EXPECT_EQ(std::pair(g_tradeSettings.idleLock, g_tradeSettings.startPage), std::pair(7min, 2301));
    EXPECT_EQ(TradeSettingsFile().Int("OTHER", "QDJM"), 2301);
    EXPECT_TRUE(SaveTradeSettingsFile(TradeSettingsFile()));
    const Profile file(TradeSettingsPath());
    EXPECT_EQ(std::pair(file.Int("Other", "LOCKTIME"), file.Int("OTHER", "QDJM")), std::pair(7, 2301));
}

TEST_F(Settings, EachEditionHasItsFilesAndDefaultsAndLogsIn)
{
    const std::tuple<const char*, const char*, const char*, bool, bool, bool> cases[] = {
        {"1", "yotr.cfg", "res_yotr/", true, true, true},   {"2", "wemb.cfg", "res_wemb/", false, false, true},
        {"3", "birx.cfg", "res_std/", false, false, false}, {"4", "fulm.cfg", "res_std/", false, true, true},
        {"5", "qaln.cfg", "res_qaln/", false, true, true},  {"9", "stdqs.cfg", "res_std/", false, false, true},
    };
    Centre().Options().remoteSettings.RemoveSection("WTFUNC");
    for (const auto& [edition, config, resources, hideLock, services, link] : cases) {
        SCOPED_TRACE(edition);
        SetIni(g_connectCfgPath, "Version", "NewJy", edition);
        InitEnvironment();
        Centre().ForgetReceived();
        LogIn();
        EXPECT_TRUE(BrokerConfigPath().endsWith(config) && g_resourceLibrary.endsWith(resources));
        EXPECT_EQ(std::tuple(g_tradeSettings.lockWhenHidden, g_serverOptions.functions.serviceFolder,
                             g_tradeSettings.linkToQuotes),
                  std::tuple(hideLock, services, link));
        EXPECT_EQ(Centre().Requests(StructId::SecurityInfo).empty(), g_edition == Edition::Qaln);
    }
}

TEST_F(Settings, TheHandshakeKeyIsASetting)
{
    Centre().Options().handshakeKey = "another key";
    EXPECT_EQ(TryLogIn(FormFor(kFirstAccount)), kDamagedAnswerText);
    SetIni(g_connectCfgPath, "Keys", "TradeHandshake", "another key");
    EXPECT_EQ(TryLogIn(FormFor(kFirstAccount)), "");
}

TEST_F(Settings, BrokerAndHostListsAreBounded)
{
    ASSERT_TRUE(
        SaveLines(BranchConfigPath(),
                  {"[SC]", "SCNUM=2", "SC_01=8", "SC_2=9", "BANKNUM=1", "BANK_1=工行,Z,02,abcdef", "[YYB]",
                   "YYBNum=9999", "YYB_KQVID1=0101,2,总部", "[VYYB]", "YYBNum=1", "YYB_KQVID1= 10 - 19 ;30-39;"}));
    const branch_config config = ReadEmbwtLists(BranchConfigPath());
    EXPECT_THAT(config.accountTypes,
                ElementsAre(AccountType::FundAccount, AccountType::CustomerNumber, AccountType::Bank));
    EXPECT_EQ(config.banks.at(0).shortField, "abcd");
    EXPECT_EQ(config.branches.size(), 300u);
    EXPECT_EQ(config.branches.at(0).name, "总部");
    ASSERT_EQ(config.virtualBranches.at(0).ranges.size(), 2u);
    EXPECT_EQ(config.virtualBranches[0].ranges[0].last, 19);

    SetIni(g_connectCfgPath, "WTHOST", "HostNum", "200");
    SetIni(g_connectCfgPath, "WTHOST", "PrimaryHost", "500");
    ReadHostList(g_connectCfgPath);
    EXPECT_EQ(g_tradeHosts.current, 149);
    EXPECT_EQ(g_tradeHosts.Current()->port, 7708);
}

TEST(RememberedLists, TheCurrentEntryComesFirst)
{
    const std::vector<history_entry> entries = {{"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_THAT(SaveComboHistory(entries, {" c ", 9}, 50), ElementsAre("c,9", "b,2", "a,1"));
    const QStringList items = SaveComboHistory(entries, {"d", 4}, 3);
    EXPECT_THAT(items, ElementsAre("d,4", "a,1", "b,2"));

    Profile file;
    const numbered_list_keys keys{"GDDM", "TOTALSZAG", "SZAG"};
    WriteNumberedIniList(file, keys, items);
    EXPECT_EQ(file.Text("GDDM", "TOTALSZAG"), "03");
    EXPECT_EQ(ReadNumberedIniList(file, keys, 50), items);
}

TEST_F(Environment, TheWeekendCleanSparesWhatTheUserMade)
{
    const QString token = DeriveAccountFileToken(kFirstAccount);
    const QStringList kept = {token + ".dat", "list10000001.cfg", "qh" + token + ".dat", "zdyzht10000001.ini"};
    for (const QString& name : kept + QStringList{"20240611.dat", "remotewt.dat", "localdata1.ccf", "dead.log"})
        ASSERT_TRUE(SaveFile(TradeCacheDir() + name, "x"));
    ASSERT_TRUE(SaveFile(NoticeDir() + "1.cbd", "x"));
    InitEnvironment();
    EXPECT_EQ(ListFiles(TradeCacheDir()).size(), 8);

    Clock::Set(20240615, QTime(9, 0));
    InitEnvironment();
    EXPECT_THAT(ListFiles(TradeCacheDir()), testing::UnorderedElementsAreArray(kept));
    EXPECT_TRUE(ListFiles(NoticeDir()).isEmpty());
}

TEST_F(Environment, TheStartTakesAwayWhatAKilledSaveOfTradingFilesLeft)
{
    const QString portfolio = TradeCacheDir() + "zdyzht10000001.ini";
    const QString ours = "." + QString::number(QCoreApplication::applicationPid()) + ".AbCdEf.kqvtmp";
    const QString live = TradeCacheDir() + ".list10000001.cfg" + ours;
    ASSERT_TRUE(SaveFile(live, "being written"));
    for (const QString& path :
         {portfolio, NoticeDir() + "1.cbd", CertificateDir() + "a.cer", TradeSettingsPath(), g_connectCfgPath}) {
        ASSERT_TRUE(SaveFile(path, "old")) << path;
        ASSERT_TRUE(DiesAtWriteMoment(1, [&] { SaveFile(path, "new"); })) << path;
        const QFileInfo file(path);
        EXPECT_EQ(file.dir().entryList({"." + file.fileName() + ".*.kqvtmp"}, QDir::Files | QDir::Hidden).size(), 1)
            << path;
        InitEnvironment();
        EXPECT_TRUE(file.dir().entryList({"." + file.fileName() + ".*"}, QDir::Files | QDir::Hidden).isEmpty()) << path;
        EXPECT_EQ(ReadFile(path), "old");
    }
    EXPECT_EQ(ReadFile(live), "being written");
}

TEST_F(Environment, NoTwoAccountsShareAFileToken)
{
    QSet<QString> tokens;
    for (char c = ' '; c <= '~'; ++c) {
        const QString token = DeriveAccountFileToken(QString(c));
        EXPECT_TRUE(IsSafeFileName(token));
        tokens << token.toLower();
    }
    EXPECT_EQ(tokens.size(), 95);
}

TEST_F(Environment, TheLogStopsGrowingPastTenMegabytes)
{
    ASSERT_TRUE(SaveFile(g_tradeLogPath, QByteArray(10 << 20, 'x')));
    EXPECT_TRUE(AppendToLogFile(g_tradeLogPath, "a"));
    EXPECT_FALSE(AppendToLogFile(g_tradeLogPath, "b"));
    EXPECT_EQ(FileSize(g_tradeLogPath), (10 << 20) + 3);
}

TEST_F(Environment, ASecurityIsShownByTheHostOrByBroadcast)
{
    static std::vector<std::pair<int, std::string>> events;
    g_hostEventFn = [](const char* code, int, const char*, int, int event, int, intptr_t) {
        events.emplace_back(event, code);
        return 0;
    };
    Endpoint terminal;
    QSignalSpy broadcasts(&terminal, &Endpoint::MessageReceived);
    ShowCodeInHost(nullptr, kShenzhen, "000001");
    ASSERT_TRUE(Eventually([&] { return !broadcasts.isEmpty(); }));
    EXPECT_EQ(broadcasts[0][1].toInt(), 6000001);

    InitEnvironment(false);
    ShowCodeInHost(nullptr, kShanghai, "600000");
    NotifyHostOrderAccepted("600036", kShanghai);
    EXPECT_THAT(events, ElementsAre(std::pair(22, "600000"), std::pair(31, "600036"), std::pair(32, "600036")));
}

} // namespace
