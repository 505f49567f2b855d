#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/user_store.h"
#include "practice/proxy/proxy_server.h"
#include "support/trading/trading_fixture.h"
#include "trading/session/login/host_rotation.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/settings/host_list.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/wire/host_search.h"

using namespace practice;
using namespace practice::centre;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

class Login : public TradingFixture {
protected:
    const std::vector<int> steps = {kServerInfo,
                                    kSessionKey,
                                    kLogin,
                                    TradingCentre::CodeOf(StructId::SecurityInfo),
                                    kLoginInfo,
                                    TradingCentre::CodeOf(StructId::AccountInfo),
                                    TradingCentre::CodeOf(StructId::HolderList),
                                    TradingCentre::CodeOf(StructId::BankList)};

    QString Try() { return TryLogIn(FormFor(kFirstAccount)); }

    // Nothing listens there.
    quint16 DeadPort()
    {
        TradingCentre dead(Market());
        EXPECT_TRUE(dead.Start());
        return dead.Port();
    }

    void ExpectSlotFree()
    {
        EXPECT_EQ(LoggedInCount(), 0);
        EXPECT_FALSE(MainSession().IsConnected());
        EXPECT_TRUE(MainSession().login.password.IsEmpty());
        EXPECT_FALSE(IsRequestBusy());
    }
};

TEST_F(Login, RunsEachStepOnceAndKeepsWhatTheCentreSays)
{
    LogIn(kSecondAccount);

    EXPECT_THAT(Centre().ReceivedCodes(), ElementsAreArray(steps));
    const CTradeSession& session = MainSession();
    EXPECT_EQ(session.JyStatus(), kStatusLoggedIn);
    EXPECT_EQ(session.account, kSecondAccount);
    EXPECT_EQ(session.customerName, "李四");
    EXPECT_EQ(session.branchName, "模拟营业部");
    EXPECT_TRUE(session.furtherAccounts.contains("10000003"));
    EXPECT_FALSE(session.security.IsRestricted());
    EXPECT_EQ(session.holders.entries.size(), 4u);
    EXPECT_EQ(session.holders.Current().code, "A200000001");
    EXPECT_TRUE(session.holders.HasSeveralOfOneType());
    EXPECT_EQ(session.banks.entries.at(1).name, "模拟第二银行");
    EXPECT_EQ(GetBondKind("204001", ::kShanghai), BondKind::Repo); // only by the centre's rules
    EXPECT_EQ(FileSize(g_tradeUserDir + "hvcookie.dat"), 184);

    ByteReader key(Centre().Received(kSessionKey).at(0).body);
    EXPECT_EQ(key.Size(), 586);
    EXPECT_EQ(key.At(10).U16(), 14);
    EXPECT_EQ(key.At(12).U16(), 5 << 8 | qRound(g_libVersion * 100) % 100);
}

TEST_F(Login, WorksWithEveryCipherDigestAndPieceSize)
{
    Centre().Inject(Fault::Split, TcpServer::kAnyCode, 8);
    for (const auto& [size, cipher, digest, inner, outer, compress] : {std::tuple{2, 0, 0, false, false, false},
                                                                       {4, 1, 1, true, false, true},
                                                                       {3, 2, 2, false, true, false},
                                                                       {2, 2, 0, true, true, true}}) {
        CentreOptions& options = Centre().Options();
        std::tie(options.rsaSizeIndex, options.cipherAlgorithm, options.digestAlgorithm) =
            std::tie(size, cipher, digest);
        std::tie(options.innerDigest, options.outerDigest, options.compress) = std::tie(inner, outer, compress);
        EXPECT_EQ(Try(), "") << size << cipher << digest;
    }
}

TEST_F(Login, ASecondOneUsesTheCachedKeysAndDictionaries)
{
    LogIn();
    const QVariant keys = UserValue("ROrozWT/Asymmetric");
    Centre().Options().sendDictionary = false;
    LogIn();
    EXPECT_TRUE(keys.isValid());
    EXPECT_EQ(UserValue("ROrozWT/Asymmetric"), keys);
    EXPECT_FALSE(MainSession().codeRules.empty());

    ASSERT_TRUE(SaveFile(TradeCacheDir() + "localdata10000001.ccf", "damaged"));
    EXPECT_EQ(Try(), "导入数据字典失败!");
}

TEST_F(Login, AnyFaultAtAnyStepEndsInAMessageAndTheNextTryWorks)
{
    for (const int step : steps) {
        SCOPED_TRACE(step);
        const auto expectFailure = [&](const QString& part) {
            const QString text = Try();
            EXPECT_TRUE(!text.isEmpty() && text.contains(part) && !text.contains("never")) << text << " / " << part;
            ExpectSlotFree();
        };
        for (const Fault fault : {Fault::Drop, Fault::DropHalfway}) {
            Centre().Inject(fault, step);
            expectFailure("登录时连接被断开!");
        }
        Centre().Inject(Fault::Garble, step);
        expectFailure("");
        Centre().Spoil(Mishap::ClosingNotice, step);
        expectFailure(TradingCentre::kMishapText);

        if (step != kServerInfo && step != kSessionKey) {
            Centre().Spoil(Mishap::BadDigest, step);
            expectFailure("数字签名验证错误!");
        }
        if (step == kServerInfo || step == kSessionKey || step == kLoginInfo) {
            Centre().Spoil(Mishap::BadLength, step);
            expectFailure(kDamagedAnswerText);
        } else {
            Centre().Spoil(Mishap::UnreadableRecord, step);
            expectFailure("");
        }

        Centre().ForgetReceived();
        Centre().Inject(Fault::Silence, step);
        QTimer patience;
        patience.callOnTimeout([&] {
            if (!Centre().Received(step).empty()) {
                patience.stop();
                Clock::Advance(16s);
            }
        });
        patience.start(1);
        expectFailure("应答超时");
    }
    EXPECT_EQ(Try(), "");
}

TEST_F(Login, RefusalsGiveTheirReason)
{
    EXPECT_TRUE(TryLogIn(FormFor(kFirstAccount, "wrong")).contains("密码"));
    for (const StructId id : {StructId::SecurityInfo, StructId::AccountInfo}) {
        Centre().Spoil(Mishap::Refusal, TradingCentre::CodeOf(id));
        EXPECT_EQ(Try(), TradingCentre::kMishapText);
    }
    Centre().Spoil(Mishap::NegativeStatus, TradingCentre::CodeOf(StructId::HolderList));
    EXPECT_EQ(Try(), "请求处理失败,错误代码:-3");

    login_form form = FormFor(kFirstAccount);
    form.verifyBroker = true;
    Centre().Options().brokerId = "other";
    EXPECT_EQ(TryLogIn(form), "客户端与后端服务器的券商标识不一致!");
    Centre().Options().brokerId = "KQV";
    EXPECT_EQ(TryLogIn(form), "");

    Centre().Options().securityService = false;
    form.securityMode = SecurityMode::PassPhrase;
    EXPECT_TRUE(TryLogIn(form).startsWith("交易中心不支持安全认证服务"));

    for (const char* account : {"../evil", "a\\b", "a\nb", ""}) {
        Centre().Options().loginFields.SetItemValue(FieldId::Account, account);
        EXPECT_EQ(Try(), "交易中心返回的帐号不合法!") << account;
    }
    ExpectSlotFree();
}

TEST_F(Login, OnlyThePassPhraseModeSendsASecondSecret)
{
    SecurityState& security = Centre().FirstCustomer().security;
    security.services |= kPassPhraseService;
    security.passPhrase = "864209";

    login_form form = FormFor(kFirstAccount);
    form.credentials.passPhrase = SealPasswordCopy("864209");
    form.securityMode = SecurityMode::PassPhrase;
    ASSERT_EQ(TryLogIn(form), "");
    EXPECT_EQ(Centre().Requests(StructId::SecurityInfo).back().Text(FieldId::PassPhrase), "864209");

    security.services |= kCertificateService;
    security.certificate = {QByteArray(260, 'c'), 20240101, DateNumber(DateOf(kTestDate).addDays(2))};
    form.securityMode = SecurityMode::Certificate;
    form.findCertificate = [&](const trade_account&) { return certificate_lookup{security.certificate.data}; };
    ASSERT_EQ(TryLogIn(form), "");
    EXPECT_EQ(Centre().Requests(StructId::SecurityInfo).back().Text(FieldId::PassPhrase), "");
    EXPECT_TRUE(MainSession().security.certificateExpiring);
    EXPECT_TRUE(MainSession().security.IsRestricted());

    form.findCertificate = [](const trade_account&) { return certificate_lookup{.problem = "本地证书没有找到!"}; };
    EXPECT_EQ(TryLogIn(form), "本地证书没有找到!");
}

TEST_F(Login, NoticesAreShownUntilTheirEndDateThoughSentOnlyOnce)
{
    CentreOptions& options = Centre().Options();
    options.loginNotice = "欢迎";
    options.testSystem = true;
    Answer("正处于测试中", Button::Cancel);
    EXPECT_EQ(Try(), "您取消了登录操作.");
    Answer("正处于测试中");
    Answer("欢迎");
    EXPECT_EQ(Try(), "");
    options = {};

    const auto callboardOfLogin = [] {
        PrepareTradeLogin();
        QString shown;
        CLoginSequence login(0, LoginStyle::Interactive);
        QObject::connect(&login, &CLoginSequence::CallboardArrived, [&](const trade_notice& n) { shown = n.text; });
        login.Start(FormFor(kFirstAccount));
        EXPECT_TRUE(Eventually([&] { return !login.IsRunning(); }));
        return shown;
    };
    options.urgent = {"紧急", "暂停服务", kTestDate};
    for (uint32_t version = 1; version <= 16; ++version) { // past the item that holds the count
        options.callboard = {"公告", Format("第%d号", version), kTestDate, version};
        EXPECT_EQ(callboardOfLogin(), options.callboard.text);
        EXPECT_EQ(callboardOfLogin(), options.callboard.text);
        EXPECT_EQ(ByteReader(Centre().Received(kServerInfo).back().body).At(68).U32(), version);
    }
    EXPECT_EQ(g_urgentNotice.value().text, "暂停服务");

    Clock::Advance(24h);
    EXPECT_EQ(callboardOfLogin(), "");
    EXPECT_FALSE(g_urgentNotice);
}

TEST_F(Login, LongListsArePagedOrCut)
{
    Customer& customer = Centre().FirstCustomer();
    while (customer.holders.size() < 450)
        customer.holders.push_back({Format("A9%08d", customer.holders.size()), Board::ShanghaiA, kFirstAccount});
    customer.banks.resize(35, {"9", "银行"});

    login_form form = FormFor("A100000002");
    form.credentials.type = AccountType::ShanghaiA;
    ASSERT_EQ(TryLogIn(form), "");
    const holder_list& holders = MainSession().holders;
    EXPECT_EQ(Centre().Requests(StructId::HolderList).size(), 3u);
    ASSERT_EQ(holders.entries.size(), 450u);
    EXPECT_EQ(holders.entries.back().code, "A900000449");
    EXPECT_EQ(holders.defaults.at(AccountType::ShanghaiA), "A100000002");
    EXPECT_EQ(holders.defaults.at(AccountType::ShenzhenA), "0100000001");
    EXPECT_EQ(MainSession().banks.entries.size(), 30u);
    EXPECT_EQ(MainSession().account, kFirstAccount);
}

TEST_F(Login, TriesEachCentreOnceAndRemembersTheOneThatAnswered)
{
    SetIni(SysCommPath(), "Other", "WT_AutoNLB", "0");
    ListCentres({});
    EXPECT_EQ(Try(), "连接交易中心失败,请检查通讯设置!");

    ListCentres({DeadPort(), DeadPort()});
    Answer("另一交易服务器:\r\n模拟交易中心2");
    EXPECT_EQ(TryLogIn(FormFor(kFirstAccount), LoginStyle::Silent), "连接交易中心失败!");
    Answer("另一交易服务器", Button::Cancel);
    EXPECT_EQ(TryLogIn(FormFor(kFirstAccount), LoginStyle::Silent), "连接交易服务器失败,请检查通讯设置!");

    SetIni(g_connectCfgPath, "Other", "HintSwitch", "0");
    SetIni(g_connectCfgPath, "WTHOST", "PrimaryHost", "9");
    ListCentres({DeadPort(), Centre().Port(), DeadPort()});
    LogIn();
    EXPECT_THAT(Centre().ReceivedCodes(), ElementsAreArray(steps));
    EXPECT_EQ(ReadPrimaryHost(), 1);
}

TEST_F(Login, WithoutAWindowTheSearchRunsOnceAndTheRoundStartsAtThePrimaryCentre)
{
    SetIni(SysCommPath(), "Other", "WT_ManualNLB", "1");
    TradingCentre busy(Market());
    ASSERT_TRUE(busy.Start());
    busy.Options().load = 95;
    ListCentres({busy.Port(), DeadPort(), Centre().Port()});
    ASSERT_EQ(TryLogIn(FormFor(kFirstAccount), LoginStyle::Silent), "");
    EXPECT_EQ(g_tradeHosts.current, 2);
    // Nothing of the dialog's: the search stays on, and its result is no branch's.
    EXPECT_TRUE(g_connectOptions.searchAtLogin);
    EXPECT_NE(Profile(SysCommPath()).Text("Other", "WT_AutoNLB"), "0");

    // Another branch: no second search in this process, and the round starts where the centre answered last.
    login_form other = FormFor(kSecondAccount);
    other.branchNo = 8;
    ASSERT_EQ(TryLogIn(other, LoginStyle::Silent), "");
    EXPECT_EQ(g_tradeHosts.current, ReadPrimaryHost());
    EXPECT_EQ(busy.Received(kProbe).size(), 1u);
}

TEST_F(Login, AVisitedCentreLeavesTheRoundWhereItStands)
{
    g_tradeHosts.hosts.resize(3);
    HostRotation round;
    round.StartAt(0);
    round.Visit(2);
    std::vector<int> tried{g_tradeHosts.current};
    for (std::optional<int> next = round.NextHost(); next; next = round.NextHost()) {
        round.MoveTo(*next);
        tried.push_back(g_tradeHosts.current);
    }
    EXPECT_THAT(tried, ElementsAre(2, 1, 2));
}

TEST_F(Login, SearchesForTheFastestCentreOnce)
{
    ListCentres({DeadPort(), DeadPort()});
    EXPECT_EQ(Try(), "连接失败!\r\n错误原因:通讯故障或者服务已关闭.");

    // Of three centres, the search waits for two.
    TradingCentre busy(Market());
    ASSERT_TRUE(busy.Start());
    busy.Options().load = 95;
    ListCentres({busy.Port(), DeadPort(), Centre().Port()});
    LogIn();
    LogIn();
    EXPECT_EQ(g_tradeHosts.current, 2);
    EXPECT_THAT(busy.ReceivedCodes(), ElementsAre(kProbe));

    SetIni(BranchConfigPath(), "Other", "BranchNLB", "1");
    Centre().Options().delay = -1;
    EXPECT_EQ(FindFastestHost(7), 0);
    EXPECT_EQ(ByteReader(busy.Received(kBranchProbe).at(0).body).U16(), 7);

    EXPECT_EQ(ScoreOf({95, 100, 100}), 355);
    EXPECT_EQ(ScoreOf({50, 100, 300}), 320);
    EXPECT_FALSE(ScoreOf({0, 0, 1}));
}

TEST_F(Login, GoesThroughEveryProxyAndTheRelay)
{
    ProxyServer proxy;
    ASSERT_TRUE(proxy.Listen());
    SetIni(g_connectCfgPath, "KQVPROXY", "HasKqvProxy", "1");
    SetIni(g_connectCfgPath, "KQVPROXY", "IP", "127.0.0.1");
    SetIni(g_connectCfgPath, "KQVPROXY", "Port", QString::number(proxy.Port()));
    for (const ProxyKind kind : {ProxyKind::Socks4, ProxyKind::Socks5, ProxyKind::Http}) {
        const bool relay = kind == ProxyKind::Http;
        ASSERT_TRUE(SaveProxySettings({true, kind, "127.0.0.1", proxy.Port(), "", "", true, relay}, g_tradeUserDir));
        const qsizetype before = proxy.Greetings().size();
        EXPECT_EQ(Try(), "");
        EXPECT_GT(proxy.Greetings().size(), before);
        EXPECT_EQ(MainSession().ClientIp() != 0, relay);
    }
}

TEST_F(Login, AFurtherAccountTakesAFreeSlotAndNeverOneThatIsOpen)
{
    LogIn();
    EXPECT_EQ(TryLogIn(FormFor(kFirstAccount), LoginStyle::AddAccount),
              "帐号 10000001 已经成功登录!\r\n系统不允许添加跟现有帐号相同的帐号!");
    for (int n = 1; n < kMaxAccounts; ++n) {
        Customer customer = Centre().FirstCustomer();
        customer.fundAccounts.front().number = Format("2000%04d", n);
        Centre().Customers().push_back(customer);
        EXPECT_EQ(AddAccount(customer.Account()), n);
    }
    EXPECT_FALSE(FindFreeSlot());
    EXPECT_EQ(g_nKhhIndex, 0);

    // The dialog connects while the user types, and its line is kept alive.
    g_sessions[4].Reset();
    CLoginSequence login(FindFreeSlot().value(), LoginStyle::AddAccount);
    login.Connect();
    ASSERT_TRUE(Eventually([&] { return login.CurrentStep() == CLoginSequence::Step::Ready; }));
    Clock::Advance(40s);
    ASSERT_TRUE(Eventually([&] { return Centre().Received(kKeepAlive).size() == kMaxAccounts; }));
    login.Start(FormFor(kSecondAccount));
    ASSERT_TRUE(Eventually([&] { return !login.IsRunning(); }));
    EXPECT_EQ(g_sessions[4].account, kSecondAccount);
    EXPECT_EQ(LoggedInCount(), kMaxAccounts);
}

TEST_F(Login, TheBirxEditionKeepsShortAccountsApartFromFullOnes)
{
    SetIni(g_connectCfgPath, "Version", "NewJy", "3");
    SetIni(BranchConfigPath(), "VYYB", "MAXACCOUNTLEN", "8");
    InitEnvironment();
    LogIn();
    Centre().Options().loginFields.SetItemValue(FieldId::Account, "123456");
    EXPECT_TRUE(TryLogIn(FormFor(kSecondAccount), LoginStyle::AddAccount).contains("B股"));
    Centre().Options().loginFields = {};
    EXPECT_EQ(AddAccount(), 1);
}

TEST_F(Login, MayBeDeletedFromAnyOfItsSignals)
{
    for (int last = 1; last <= 8; ++last) {
        PrepareTradeLogin();
        const QPointer login = new CLoginSequence(0, LoginStyle::Interactive);
        QObject::connect(login, &CLoginSequence::StatusChanged, [login, count = 0, last]() mutable {
            if (++count == last)
                delete login;
        });
        login->Start(FormFor(kFirstAccount));
        ASSERT_TRUE(Eventually([&] { return !login; })) << last;
        ExpectSlotFree();
    }
}

} // namespace
