#include "libs/info_client/info_client.h"

#include "platform/files.h"
#include "practice/information.h"
#include "support/environment.h"

namespace {

using testing::ElementsAre;

// Notes each answer as it is announced.
class InfoClient : public testing::Test {
protected:
    InfoClient()
    {
        INFO_Init(TestDirectory());
        QObject::connect(INFO_Notices(), &InfoNotices::SendMineMessage, &m_listener, [this](int codeNumber) {
            QString answer = QString::number(codeNumber);
            for (const ext_info_title& title : INFO_GetMineTitle())
                answer += ' ' + title.title.Text();
            m_answers << answer;
        });
    }

    QObject m_listener;
    QStringList m_answers;
};

TEST_F(InfoClient, AnswersEachQuestionLaterWithItsOwnTitlesNewestFirst)
{
    EXPECT_FALSE(INFO_Connect());
    SaveLines(TestDirectory() + "info/mines.txt",
              {"1|600839|20240610|093000|旧闻|正文|续", "0|600839|20240611|093000|别处", "1|600839|坏行",
               "1|600839|20240612|100000|新闻"});
    ASSERT_TRUE(INFO_Connect());
    INFO_AskMineTitle(1, "600000", MINE_KLINE);
    INFO_AskMineTitle(1, "600839", MINE_INTRADAY, 20240612, 20240612);
    INFO_AskMineTitle(1, "600839", MINE_KLINE);
    EXPECT_TRUE(m_answers.isEmpty());
    DeliverEvents();
    EXPECT_THAT(m_answers, ElementsAre("0", "839 新闻", "839 新闻 旧闻"));
    EXPECT_EQ(INFO_GetText(INFO_GetMineTitle().back()), "正文|续");

    INFO_AskMineTitle(1, "600839", MINE_KLINE);
    INFO_DisConnect();
    DeliverEvents();
    EXPECT_EQ(m_answers.size(), 3);
}

// Each login connects it again, also while it is connected: only the first after a disconnection is news.
TEST_F(InfoClient, TellsWhenItComesOnlineOnceEachTime)
{
    int told = 0;
    QObject::connect(INFO_Notices(), &InfoNotices::CameOnline, &m_listener, [&told] { ++told; });
    for (int connect = 0; connect < 2; ++connect)
        INFO_Connect();
    EXPECT_EQ(told, 1);
    INFO_DisConnect();
    INFO_Connect();
    EXPECT_EQ(told, 2);
}

TEST_F(InfoClient, ReadsWhatThePracticeMarketWrites)
{
    ASSERT_TRUE(practice::WriteInformation(practice::Market({.securities = 100}), TestDirectory()));
    ASSERT_TRUE(INFO_Connect());
    INFO_AskMineTitle(1, "600839", MINE_KLINE);
    DeliverEvents();
    ASSERT_GT(INFO_GetMineNum(), 2);
    EXPECT_EQ(+INFO_GetMineTitle().front().date, kTestDate);
    EXPECT_EQ(INFO_GetGGBWTitle(1, "600839", 1).size(), 1u);
}

} // namespace
