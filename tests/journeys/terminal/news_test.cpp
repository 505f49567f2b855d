#include "journeys/terminal/journey.h"
#include "libs/skin/look.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/info/news_view.h"
#include "terminal/info/text_pane.h"

#include <QMenu>
#include <QTest>
#include <QTreeWidget>

namespace {

class NewsJourney : public TerminalJourney {
protected:
    explicit NewsJourney(bool start = true) : TerminalJourney(start) {}

    static CNewsView& View() { return dynamic_cast<CNewsView&>(*g_viewRegistry.ActiveView()); }
    static QString Shown() { return View().Text().toPlainText(); }
    static QTreeWidget& Titles() { return Get<QTreeWidget>("titles", &View()); }
    static QString TitleText(int row) { return Titles().topLevelItem(row)->text(0); }
    static void ClickTitle(int row)
    {
        QTreeWidget& titles = Titles();
        titles.scrollToItem(titles.topLevelItem(row));
        const QRect place = titles.visualItemRect(titles.topLevelItem(row));
        QTest::mouseClick(titles.viewport(), Qt::LeftButton, {}, place.center());
    }
    [[nodiscard]] static bool InNews()
    {
        return Eventually([] { return ViewType() == kNewsView; });
    }
};

// A category of the installation whose list names files outside its folder.
class LocalNewsJourney : public NewsJourney {
protected:
    LocalNewsJourney() : NewsJourney(false)
    {
        const QString folder = TestDirectory() + "feed/";
        SaveFile(
            TestDirectory() + "KqvW.Ini",
            ToGbk(QString("[XXMCFG]\r\nXXMNUM=1\r\nMENUNAME1=深交所信息\r\nTYPE1=120\r\nPATH1=%1\r\n").arg(folder)));
        SaveFile(TestDirectory() + "secret.txt", "not for the news view");
        SaveFile(folder + "xwlist.lst", ToGbk(u"本所公告 notice01.txt\r\n越界的标题 ../secret.txt\r\n"));
        SaveFile(folder + "notice01.txt", ToGbk(u"本所公告全文"));
        Start();
    }
};

} // namespace

TEST_F(NewsJourney, AServerCategoryIsListedReadAndReadAgainOffline)
{
    Enter(".701");
    ASSERT_TRUE(InNews());
    EXPECT_EQ(View().CurrentCategory(), 0); // the urgent notice

    // The server has 24 titles, in pages of 18.
    Enter(".702");
    ASSERT_TRUE(Eventually([] { return View().TitleCount() == 24 && !Shown().trimmed().isEmpty(); }));
    ClickTitle(20);
    const QString title = TitleText(20);
    // The whole text, which ends with the server's disclaimer.
    ASSERT_TRUE(Eventually([&] { return Shown().contains(title) && Shown().contains("不构成任何投资建议"); }));
    const QString text = Shown();
    Screenshot(Frame(), "news");

    Quit();
    Quotes().Stop();
    const WhenShown dialog("connectDialog", [](QWidget&) { Click("offline"); });
    Start({});
    ASSERT_FALSE(g_isOnline);
    Enter(".702");
    ASSERT_TRUE(InNews());
    ASSERT_EQ(View().TitleCount(), 24);
    EXPECT_EQ(TitleText(20), title);
    ClickTitle(20);
    EXPECT_EQ(Shown(), text);
}

// At 16 points, as the options page stores it, the categories' list still shows all its rows, and the text lies below
// it.
TEST_F(NewsJourney, ALargerInformationFontKeepsEveryCategoryInSight)
{
    QFont chosen = MakeFont(g_settings.infoFont.name, g_settings.infoFont.size);
    chosen.setPointSize(16);
    g_settings.infoFont.size = CellHeightOfPixels(QFontInfo(chosen).pixelSize());
    Enter(".701");
    ASSERT_TRUE(InNews());
    auto& categories = Get<QTreeWidget>("categories", &View());
    DeliverEvents();
    ASSERT_GE(categories.topLevelItemCount(), 3);
    for (int row = 0; row < categories.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = categories.topLevelItem(row);
        const QRect place = categories.visualItemRect(item);
        EXPECT_TRUE(categories.viewport()->rect().contains(place)) << item->text(0).toStdString();
        EXPECT_GE(place.width(), categories.fontMetrics().horizontalAdvance(item->text(0))) << row;
    }
    EXPECT_GT(View().Text().y(), categories.geometry().bottom());
    EXPECT_EQ(Titles().height(), categories.height());
    Screenshot(Frame(), "news_font_16");
}

TEST_F(NewsJourney, EscAndTheMenusBackItemGoBackToTheViewBefore)
{
    Enter(".701");
    ASSERT_TRUE(InNews());
    Press(Qt::Key_Escape);
    EXPECT_EQ(ViewType(), kGridView);

    Enter(".701");
    ASSERT_TRUE(InNews());
    QMenu menu;
    View().FillMenu(menu);
    ASSERT_EQ(menu.actions().front()->text(), "后退");
    menu.actions().front()->trigger();
    EXPECT_EQ(ViewType(), kGridView);
}

TEST_F(NewsJourney, APartThatPromisesMoreThanItBringsStopsTheText)
{
    Quotes().Rewrite(706, [](QByteArray answer) {
        answer[0] = char(answer[0] + 1);
        return answer;
    });
    Enter(".703");
    ASSERT_TRUE(InNews());
    ASSERT_TRUE(Eventually([] { return Shown().contains("该消息传输出错"); }));
    EXPECT_TRUE(ListFiles(UserPath("info_cache"), "*.TXT").isEmpty());
}

TEST_F(NewsJourney, APartTooLongForTheLineIsNoEndOfTheText)
{
    Quotes().Rewrite(706, [](const QByteArray& answer) { return answer + QByteArray(40000, 'x'); });
    Enter(".703");
    ASSERT_TRUE(InNews());
    ASSERT_TRUE(Eventually([] { return Shown().contains("该消息传输出错"); }));
    EXPECT_TRUE(ListFiles(UserPath("info_cache"), "*.TXT").isEmpty());
}

TEST_F(NewsJourney, ATextAnnouncedPastTenMegabytesIsNotFetchedAndSaysSo)
{
    Quotes().Rewrite(710, [](QByteArray answer) {
        answer.replace(0, 4, QByteArray("\x00\x00\x40\x01", 4)); // 20 MB
        return answer;
    });
    Enter(".703");
    ASSERT_TRUE(InNews());
    ASSERT_TRUE(Eventually([] { return Shown().contains("该消息有20971520字节,超过10M字节,没有下载."); }));
    EXPECT_TRUE(ListFiles(UserPath("info_cache"), "*.TXT").isEmpty());
}

TEST_F(NewsJourney, TheHarbourListsTheServersLinesAndShowsTheirTexts)
{
    Enter(".701");
    ASSERT_TRUE(InNews());
    View().ChooseCategory(View().HarbourRow());
    ASSERT_TRUE(Eventually([] { return View().TitleCount() == 2 && Shown().contains("涨跌幅限制"); }));
    EXPECT_EQ(TitleText(1), "什么是除权除息");
    ClickTitle(1);
    ASSERT_TRUE(Eventually([] { return Shown().contains("复权"); }));
}

TEST_F(LocalNewsJourney, AListedNameThatLeavesTheFolderShowsOnlyItsTitle)
{
    Enter(".701");
    ASSERT_TRUE(InNews());
    ASSERT_EQ(View().TitleCount(), 2);
    ClickTitle(0);
    EXPECT_TRUE(Shown().contains("本所公告全文"));
    ClickTitle(1);
    EXPECT_EQ(Shown(), "该报道仅为标题新闻!");
}
