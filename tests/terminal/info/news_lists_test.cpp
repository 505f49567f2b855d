#include "terminal/info/news_lists.h"

#include "platform/files.h"
#include "support/environment.h"

using namespace testing;

namespace {

const QDate kFriday(2024, 6, 14);

info_menu_entry Category(int type, const QString& path, int titleRows = 0)
{
    return {"资讯", type, titleRows, path};
}

QStringList Texts(const std::vector<news_title>& titles)
{
    QStringList texts;
    for (const news_title& title : titles)
        texts << title.text + "|" + title.file;
    return texts;
}

} // namespace

TEST(NewsLists, AWeekendReadsTheFridayBefore)
{
    EXPECT_EQ(NewsWorkingDay(QDate(2024, 6, 15)), kFriday);
    EXPECT_EQ(NewsWorkingDay(QDate(2024, 6, 16)), kFriday);
    EXPECT_EQ(NewsWorkingDay(kFriday), kFriday);
}

TEST(NewsLists, EachKindFindsItsTitles)
{
    const QString dir = TestDirectory() + "feed/";
    SaveFile(dir + "0614a.txt", ToGbk(u"第一行\r\n日报标题\r\n"));
    SaveFile(dir + "jy240611.txt", ToGbk(u"较早的交易提示\r\n"));
    SaveFile(dir + "gs240614.001", "x");
    SaveFile(dir + "xwlist.lst", ToGbk(u"  新闻一 news0001.txt\r\n\r\n越界 ../secret.txt\r\n"));
    SaveFile(dir + "24061403.lst", ToGbk(u"a0000001.txt      列表标题\r\nshort\r\n"));
    SaveFile(dir + "r20240614.txt", ToGbk(u"一\r\n第二行标题\r\n"));
    SaveFile(dir + "w240613.txt", "x");
    SaveFile(dir + "w240606.txt", "x"); // the seventh weekday back
    SaveFile(dir + "w240605.txt", "x"); // too old

    // The day's files, then the newest of the trading hints.
    EXPECT_EQ(Texts(ListLocalTitles(Category(118, dir), kFriday, 1)),
              QStringList({"日报标题|0614a.txt", "较早的交易提示|jy240611.txt"}));
    RemoveFile(dir + "0614a.txt");
    EXPECT_EQ(Texts(ListLocalTitles(Category(118, dir), kFriday, 1)), QStringList({"较早的交易提示|jy240611.txt"}));
    EXPECT_EQ(Texts(ListLocalTitles(Category(120, dir), kFriday, 1)),
              QStringList({"gs240614.001         深交所公司信息|gs240614.001", "新闻一 news0001.txt|news0001.txt",
                           "越界 ../secret.txt|"}));
    EXPECT_EQ(Texts(ListLocalTitles(Category(124, dir), kFriday, 3)), QStringList({"列表标题|a0000001.txt"}));
    EXPECT_EQ(Texts(ListLocalTitles(Category(125, dir + "r*YYYYMMDD.txt", 2), kFriday, 1)),
              QStringList({"第二行标题|r20240614.txt"}));
    EXPECT_EQ(Texts(ListLocalTitles(Category(125, dir + "r*YYYYMMDD.txt", 9), kFriday, 1)),
              QStringList({"r20240614.txt|r20240614.txt"}));
    EXPECT_EQ(Texts(ListLocalTitles(Category(126, dir + "w*YYMMDD.txt"), kFriday, 1)),
              QStringList({"w240613.txt|w240613.txt", "w240606.txt|w240606.txt"}));
    EXPECT_TRUE(ListLocalTitles(Category(126, dir + "w*.txt"), kFriday, 1).empty());
}

TEST(NewsLists, TheServerTitleListIsReadBackWithNamesOfThreeDigitNumbers)
{
    QStringList titles;
    for (int i = 0; i < 120; ++i)
        titles << QString("标题%1").arg(i + 1);
    const QStringList lines = SplitLines(FormatServerTitleList(titles, 1, kFriday));
    const std::vector<news_title> read = ParseServerTitleList(lines);
    ASSERT_EQ(read.size(), 120U);
    EXPECT_EQ(read[0].file, "06140201.TXT");
    EXPECT_EQ(read[0].text, "标题1");
    EXPECT_EQ(read[109].file, "061402110.TXT");
    EXPECT_EQ(read[109].text, "标题110");
}
