#include "libs/info_client/info_content.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "practice/web/info_server.h"
#include "support/environment.h"

namespace {

class InfoContentTest : public testing::Test {
protected:
    InfoContentTest()
    {
        EXPECT_TRUE(m_server.Listen());
        INFO_Init(TestDirectory());
        INFO_SetHost("127.0.0.1", m_server.Port(), TestDirectory() + "kept/");
        INFO_Connect();
        QObject::connect(INFO_Content(), &InfoContent::Answered, &m_listener,
                         [this](const info_query&, const info_answer& answer) { m_answers.push_back(answer); });
    }
    ~InfoContentTest() override { INFO_DisConnect(); }

    info_answer Ask(const info_query& query)
    {
        m_answers.clear();
        INFO_Ask(query);
        EXPECT_TRUE(Eventually([this] { return !m_answers.empty(); }));
        return m_answers.empty() ? info_answer() : m_answers.front();
    }

    practice::Market m_market{{.securities = 100}};
    practice::InfoServer m_server{m_market};
    QObject m_listener;
    std::vector<info_answer> m_answers;
};

const info_query kFirstColumn{.kind = info_query::Kind::Titles, .function = 901};

TEST_F(InfoContentTest, TheHostsAnswersAreKeptAndStandInWhenItCannotAnswer)
{
    const info_answer columns = Ask({.kind = info_query::Kind::Columns, .area = 0});
    ASSERT_EQ(columns.source, info_answer::Source::Host);
    ASSERT_EQ(ParseInfoColumns(columns.body).size(), 4U);
    EXPECT_EQ(ParseInfoColumns(columns.body)[0].name, "财经要闻");

    const info_answer titles = Ask(kFirstColumn);
    ASSERT_EQ(titles.source, info_answer::Source::Host);
    const std::vector<ext_info_title> list = ParseInfoTitles(titles.body);
    ASSERT_EQ(list.size(), 24U);
    const info_answer text = Ask({.kind = info_query::Kind::Text, .date = list[3].date, .time = list[3].time});
    EXPECT_TRUE(FromGbk(text.body).startsWith(list[3].title.Text()));

    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* problem;
    };
    const Case cases[] = {
        {"a dropped line", [&] { m_server.Options().dropsLine = true; }, "与资讯主站的连接中断."},
        {"a silent host",
         [&] {
             m_server.Options() = {.silent = true};
             QTimer::singleShot(0, [] { Clock::Advance(std::chrono::seconds(kInfoAnswerSeconds + 1)); });
         },
         "资讯主站没有应答."},
        {"no host", [&] { m_server.Close(); }, "不能连接资讯主站."},
        {"offline", [] { INFO_DisConnect(); }, "脱机浏览,显示的是以前读到的内容."},
    };
    for (const Case& test : cases) {
        test.arrange();
        const info_answer kept = Ask(kFirstColumn);
        EXPECT_EQ(kept.source, info_answer::Source::Kept) << test.what;
        EXPECT_EQ(kept.body, titles.body) << test.what;
        EXPECT_EQ(kept.problem, test.problem) << test.what;
    }
    const info_answer never = Ask({.kind = info_query::Kind::Titles, .function = 902});
    EXPECT_EQ(never.source, info_answer::Source::None);
}

TEST_F(InfoContentTest, ASearchFindsTitlesAndTextsOfEveryColumnAndAnUnknownTitleHasNoText)
{
    m_server.Publish(931, "关于模拟+测试|的说明", "正文");
    const std::vector<ext_info_title> found =
        ParseInfoTitles(Ask({.kind = info_query::Kind::Search, .search = "模拟+测试|"}).body);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].title.Text(), "关于模拟+测试|的说明");

    // An answer longer than any text is refused whole, and nothing of it is kept.
    const int huge = m_server.Publish(931, "大文", QString(kLongestInfoAnswer + 1024, u'x'));
    const info_query hugeText{.kind = info_query::Kind::Text, .date = m_market.Now().date, .time = huge};
    const info_answer refused = Ask(hugeText);
    EXPECT_EQ(refused.source, info_answer::Source::None);
    EXPECT_EQ(refused.problem, "资讯主站的回答过长,没有采用.");
    EXPECT_TRUE(refused.body.isEmpty());

    // An empty text is shown but not kept, so that the host is asked again rather than the emptiness read for good.
    const info_query emptyText{
        .kind = info_query::Kind::Text, .date = m_market.Now().date, .time = m_server.Publish(931, "空文", {})};
    for (int time = 0; time < 2; ++time) {
        const info_answer empty = Ask(emptyText);
        EXPECT_EQ(empty.source, info_answer::Source::Host) << time;
        EXPECT_TRUE(empty.body.isEmpty()) << time;
    }

    const info_answer missing = Ask({.kind = info_query::Kind::Text, .date = 19990101, .time = 1});
    EXPECT_EQ(missing.source, info_answer::Source::None);
    EXPECT_EQ(missing.problem, "资讯主站没有这项内容.");
}

TEST(InfoContentLines, OnlyWellFormedLinesBecomeColumnsAndTitles)
{
    const QByteArray columns = ToGbk(u"901|要闻\r\n1|起始\r\n坏行\r\n902|\r\n903|行业\r\n");
    const std::vector<info_column> parsed = ParseInfoColumns(columns);
    ASSERT_EQ(parsed.size(), 2U);
    EXPECT_EQ(parsed[1].function, 903);

    QByteArray titles = ToGbk(u"20261229|093000|标题|带竖线\r\n0|0|无日期\r\n20261228|1\r\n");
    for (int n = 0; n < kMaxInfoTitles + 5; ++n)
        titles += "20261201|000000|x\r\n";
    const std::vector<ext_info_title> list = ParseInfoTitles(titles);
    ASSERT_EQ(list.size(), size_t(kMaxInfoTitles));
    EXPECT_EQ(list[0].title.Text(), "标题|带竖线");
    EXPECT_EQ(list[0].time, 93000);
}

} // namespace
