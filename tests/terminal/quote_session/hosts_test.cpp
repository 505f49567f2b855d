#include "support/terminal/installed.h"
#include "terminal/quote_session/hosts/host_probe.h"

namespace {

using testing::ElementsAre;

std::vector<int> IndexesOf(const std::vector<probed_host>& hosts)
{
    std::vector<int> indexes;
    indexes.reserve(hosts.size());
    for (const probed_host& host : hosts)
        indexes.push_back(host.index);
    return indexes;
}

bool Never()
{
    return false;
}

TEST(HostLists, CountsAndPrimaryStayInRange)
{
    const Profile file = Profile::FromBytes("[HQHOST]\nHostNum=200\n[WTHOST]\nHostNum=-3\nPrimaryHost=2\n"
                                            "[DSHOST]\nHostNum=4\nPrimaryHost=9\nPort02=1\n");
    EXPECT_EQ(ReadHostList(file, HostKind::Quote).Count(), 150);
    EXPECT_EQ(ReadHostList(file, HostKind::Trading).Count(), 0);
    const host_list list = ReadHostList(file, HostKind::Ds);
    EXPECT_EQ(list.primary, 3);
    EXPECT_EQ(list.hosts[0].port, 7720);
    EXPECT_EQ(list.hosts[1].port, 1);
}

TEST(HostLists, CopyReplacesOnlyTheListsThatItBrings)
{
    Profile ours = Profile::FromBytes("[HQHOST]\nHostNum=2\nPrimaryHost=1\nHostName02=old\n[WTHOST]\nHostNum=1\n");
    CopyHostLists(Profile::FromBytes("[HQHOST]\nHostNum=1\nPrimaryHost=0\nIPAddress01=new\n[KQVPROXY]\nIP=a\nIP2=b\n"
                                     "[UserHost]\nRemoteVerify=1\nReVerifySpan=5\n"),
                  ours);
    EXPECT_THAT(ReadHostList(ours, HostKind::Quote).hosts, ElementsAre(host_entry{"", "new", 7709}));
    EXPECT_EQ(ours.Int("HQHOST", "PrimaryHost"), 1);
    EXPECT_EQ(ours.Text("HQHOST", "HostName02"), "old");
    EXPECT_EQ(ours.Int("WTHOST", "HostNum"), 1);
    EXPECT_EQ(ReadRelayHosts(ours).size(), 2U);
    EXPECT_EQ(ReadVerificationSettings(ours).reVerifySpan, 5);
    EXPECT_FALSE(ReadVerificationSettings(ours).remoteVerify);
}

TEST(HostProbe, LoadWeighsMoreOnAFullHost)
{
    for (const auto [load, milliseconds, score] :
         {std::array{50, 1000, 950}, {95, 100, 355}, {80, 15, 93}, {90, 100, 260}, {91, 100, 343}})
        EXPECT_EQ((probe_result{load, milliseconds}.Score()), score);

    std::vector<probed_host> hosts{{0, {}}, {1, {{50, 1000}}}, {2, {{95, 100}}}, {3, {}}, {4, {{95, 100}}}};
    SortByScore(hosts);
    EXPECT_THAT(IndexesOf(hosts), ElementsAre(2, 4, 1, 0, 3));
}

TEST(HostProbe, ASurveyOfNoHostsEndsAtOnce)
{
    const CHostSurvey survey(host_list{}, 0);
    bool ended = false;
    QObject::connect(&survey, &CHostSurvey::Ended, [&ended] { ended = true; });
    EXPECT_TRUE(survey.HasEnded());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended);
    EXPECT_EQ(FindFastestQuoteHost(host_list{}, Never), std::nullopt);
}

using HostSearch = InstalledTest;

TEST_F(HostSearch, LighterHostIsFirstAndABadAnswerNeverWins)
{
    Quotes().Settings().loadPercent = 85;
    const CHostSurvey survey(g_quoteHosts, 2);
    ASSERT_TRUE(Eventually([&survey] { return survey.HasEnded(); }));
    const std::vector<probed_host> hosts = survey.Results();
    ASSERT_THAT(IndexesOf(hosts), ElementsAre(1, 0));
    EXPECT_EQ(hosts[1].result.value().load, 85);

    Servers().SecondQuotes().Rewrite(21, [](QByteArray answer) { return answer.append('x'); });
    Quotes().Inject(practice::Fault::Split);
    EXPECT_EQ(FindFastestQuoteHost(g_quoteHosts, Never), 0);
    Quotes().Rewrite(21, [](QByteArray answer) { return answer.fill(0); });
    EXPECT_EQ(FindFastestQuoteHost(g_quoteHosts, Never), std::nullopt);
}

TEST_F(HostSearch, DeadHostDoesNotEndTheSearch)
{
    Quotes().Stop();
    EXPECT_EQ(FindFastestQuoteHost(g_quoteHosts, Never), 1);
}

} // namespace
