#include "terminal/info/text_search.h"

#include "platform/files.h"
#include "support/terminal/securities.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/info_config.h"
#include "terminal/core/settings/program_settings.h"

#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>

using namespace testing;

TEST(TextSearch, TheSearchTextSplitsIntoTrimmedKeywords)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"a+b", {"a", "b"}},
        {" a + b ", {"a", "b"}},
        {"a++b+", {"a", "b"}}, // empty pieces are no keywords
        {"+", {}},
        {"1+2+3+4+5+6+7+8+9+10+11", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    };
    for (const auto& [text, keywords] : cases)
        EXPECT_EQ(SplitSearchText(text), keywords) << text;
}

using SearchResults = SecuritiesTest;

TEST_F(SearchResults, TheFileKeepsFiveHundredHitsAndLeavesOutAPathTooLong)
{
    search_results results;
    results.text = "银行+利润";
    EXPECT_FALSE(results.Add(0, "/" + QString(300, u'x')));
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(results.Add(i % 2, QString("/RemoteSH/%1.txt").arg(600000 + i)));
    ASSERT_TRUE(results.Save(SearchKind::Texts));
    EXPECT_EQ(FileSize(SearchResultPath(SearchKind::Texts)), 255 + 600 * 257);

    const std::optional<search_results> read = ReadSearchResults(SearchKind::Texts);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "银行+利润");
    ASSERT_EQ(read->texts.size(), 500U);
    EXPECT_EQ(read->texts[1].type, 1);
    EXPECT_EQ(read->texts[1].path.Text(), "/RemoteSH/600001.txt");

    // The fields are zero after their texts, so that no other bytes reach the file.
    const QByteArray bytes = *ReadFile(SearchResultPath(SearchKind::Texts));
    EXPECT_EQ(bytes.mid(ToGbk(u"银行+利润").size(), 255 - ToGbk(u"银行+利润").size()),
              QByteArray(255 - ToGbk(u"银行+利润").size(), '\0'));

    ASSERT_TRUE(SaveFile(SearchResultPath(SearchKind::News), "short"));
    EXPECT_FALSE(ReadSearchResults(SearchKind::News));
}

TEST_F(SearchResults, ARecentSearchComesFirstOnceAndTheDialogOffersTheTenNewest)
{
    {
        CRecentSearchDlg empty;
        empty.accept();
        EXPECT_EQ(empty.result(), 0); // stays open without a row
    }
    for (int n = 0; n < 12; ++n)
        ASSERT_TRUE(RememberRecentSearch(QString("检索%1").arg(n)));
    ASSERT_TRUE(RememberRecentSearch("检索5"));
    const QStringList titles = LoadRecentSearches();
    ASSERT_EQ(titles.size(), kMostRecentSearches);
    EXPECT_EQ(titles.mid(0, 3), (QStringList{"检索5", "检索11", "检索10"}));
    EXPECT_FALSE(titles.contains("检索1"));
    EXPECT_EQ(FileSize(UserPath("recentsearch.dat")), 297 * kMostRecentSearches);

    CRecentSearchDlg dialog;
    auto& list = *dialog.findChild<QTreeWidget*>("recentSearches");
    ASSERT_EQ(list.topLevelItemCount(), kMostRecentSearches);
    list.setCurrentItem(list.topLevelItem(2));
    dialog.accept();
    EXPECT_EQ(dialog.Result(), kFirstRecentSearchFunction + 2);
}

TEST_F(SearchResults, ANewsHitShowsItsCategoryOrTheCacheAndIsViewedFromTheRowChosenLast)
{
    const QScopedValueRollback categories(g_infoMenu, {{"公告"}, {"新闻"}});
    const QScopedValueRollback remembered(g_lastNewsResultRow, 3);
    search_results results;
    results.text = "利润";
    const struct {
        int category;
        const char* source;
        int chosenCategory;
    } cases[] = {
        {1, "新闻", 1},
        {2, "本地缓存", 0}, // the information cache, after the local categories
        {-3, "公告", 0},
        {5, "本地缓存", 0},
    };
    for (const auto& each : cases) {
        news_search_record hit{.category = int8_t(each.category)};
        hit.path = QString("/news/%1.txt").arg(each.category);
        results.news.push_back(hit);
    }
    ASSERT_TRUE(results.Save(SearchKind::News));

    CSearchResultDlg dialog(SearchKind::News);
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons << button->text();
    EXPECT_EQ(buttons, (QStringList{"查看", "关闭"}));
    EXPECT_TRUE(dialog.findChild<QLabel*>()->text() == "\"利润\" 检索结果");
    auto& list = *dialog.findChild<QTreeWidget*>();
    ASSERT_EQ(list.topLevelItemCount(), int(std::size(cases)));
    for (int row = 0; const auto& each : cases) {
        EXPECT_EQ(list.topLevelItem(row)->text(0), each.source) << each.category;
        EXPECT_EQ(dialog.Results().news[size_t(row++)].category, each.chosenCategory) << each.category;
    }
    dialog.accept();
    EXPECT_EQ(dialog.ChosenRow(), 3);
}

TEST_F(SearchResults, WithoutLocalCategoriesEveryNewsHitIsTheCaches)
{
    const QScopedValueRollback categories(g_infoMenu, {});
    search_results results;
    for (const int category : {-1, 0})
        results.news.push_back(news_search_record{.category = int8_t(category)});
    ASSERT_TRUE(results.Save(SearchKind::News));

    CSearchResultDlg dialog(SearchKind::News);
    auto& list = *dialog.findChild<QTreeWidget*>();
    ASSERT_EQ(list.topLevelItemCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(list.topLevelItem(row)->text(0), "本地缓存") << row;
}
