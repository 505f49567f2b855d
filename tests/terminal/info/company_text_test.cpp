#include "terminal/info/company_text.h"

#include "support/environment.h"

using namespace testing;

TEST(CompanyTabs, FewTabsStandInOneCentredRowAndManyInTwo)
{
    const category_tabs one = LayoutCategoryTabs(5, 1000);
    ASSERT_EQ(one.tabs.size(), 5U);
    EXPECT_EQ(one.tabs[0], QRect((1000 - 5 * 76) / 2, 1, 76, 25));
    EXPECT_EQ(one.tabs[1].left(), one.tabs[0].left() + 75); // neighbours share a pixel
    EXPECT_EQ(one.secondRowRight, 0);

    // 17 categories are narrow; 800 pixels hold (800 - 140) / 62 = 10 a row.
    const category_tabs two = LayoutCategoryTabs(17, 800);
    EXPECT_EQ(two.tabs[8].top(), 1);
    EXPECT_EQ(two.tabs[9].top(), 25);
    EXPECT_EQ(two.tabs[9].left(), two.tabs[0].left());
    EXPECT_EQ(two.secondRowRight, two.tabs[16].right() + 1);

    // Beyond two rows a category has no tab, and is reached by key.
    const category_tabs crowded = LayoutCategoryTabs(40, 500);
    EXPECT_EQ(std::ranges::count_if(crowded.tabs, &QRect::isEmpty), 40 - 10);

    // A larger font makes the tabs larger and the sides wider: (800 - 300) / 100 = 5 a row.
    const category_tabs large = LayoutCategoryTabs(8, 800, {.tab = {100, 30}, .sides = 300});
    EXPECT_EQ(large.tabs[0].size(), QSize(100, 30));
    EXPECT_EQ(large.tabs[4].top(), 30);
    EXPECT_EQ(large.tabs[4].left(), large.tabs[0].left());
    EXPECT_EQ(LayoutCategoryTabs(5, 1000, {.tab = {40, 20}, .sides = 100}).tabs[0], one.tabs[0]);
    EXPECT_EQ(CompanyTextTop(15), 60);
    EXPECT_EQ(CompanyTextTop(29), 2 * 29 + 22 + 7);
}

TEST(CompanyNeighbours, AListGoesRoundAndAStockOutsideItDropsIt)
{
    struct Case {
        StockList list;
        StockIndex shown;
        int direction;
        StockIndex expected;
        bool listKept;
    };
    const Case cases[] = {
        {{7, 3, 9}, 7, -1, 9, true}, // from the first to the last
        {{7, 3, 9}, 9, +1, 7, true},
        {{7, 3, 9}, 3, +1, 9, true},
        {{7, 3, 9}, 5, +1, 6, false}, // the whole table instead
        {{}, 0, -1, 99, false},
        {{}, 99, +1, 0, false},
        {{}, DS_INDEX_BASE + 3, +1, 1, false}, // an additional market's stock counts as the first
    };
    for (Case c : cases) {
        EXPECT_EQ(NeighbourStock(c.list, c.shown, c.direction, 100), c.expected) << c.shown << " " << c.direction;
        EXPECT_EQ(!c.list.empty(), c.listKept);
    }
}

TEST(CompanyDownload, EndsWithAShortBlockAndRefusesACutOrEndlessOne)
{
    TextDownload download;
    download.Start(4);
    EXPECT_EQ(download.Take(4, "abcd"), TextDownload::Step::More);
    EXPECT_EQ(download.Take(4, "efgh"), TextDownload::Step::More);
    // A text that fills its blocks ends with an empty one.
    EXPECT_EQ(download.Take(0, ""), TextDownload::Step::Complete);
    EXPECT_EQ(download.Text(), "abcdefgh");
    EXPECT_FALSE(download.Active());

    download.Start(4);
    EXPECT_EQ(download.Take(4, "ab"), TextDownload::Step::Damaged);
    EXPECT_FALSE(download.Active());

    download.Start(2048);
    const QByteArray block(2048, 'x');
    TextDownload::Step step = TextDownload::Step::More;
    int blocks = 0;
    while (step == TextDownload::Step::More && blocks < 6000) {
        step = download.Take(2048, block);
        ++blocks;
    }
    EXPECT_EQ(step, TextDownload::Step::TooLong);
    EXPECT_EQ(blocks, kLargestServerText / 2048 + 1);
    EXPECT_TRUE(download.Text().isEmpty());
}

TEST(CompanyTextFiles, TheFolderGivesTheMarketAndTheNameTheCode)
{
    EXPECT_EQ(MarketOfCompanyTextPath("/inst/RemoteSZ/000001.Txt"), MARKET_SZ);
    EXPECT_EQ(MarketOfCompanyTextPath("/inst/remotesh/600000.txt"), MARKET_SH);
    EXPECT_EQ(MarketOfCompanyTextPath("/inst/other/600000.txt"), kAnyMarket);
    EXPECT_EQ(CodeOfCompanyTextPath("/inst/RemoteSH/600000.Txt"), "600000");
    EXPECT_EQ(CompanyTextForDisplay(QByteArray("a\0b", 3)), "a b");
}

TEST(SortedPages, AStepOutOfTheKnownPageFetchesThePageItLeadsInto)
{
    struct Case {
        int firstRow;
        int position;
        int direction;
        int fetchedFirst; // -1: nothing fetched
        StockList after;
    };
    const Case cases[] = {
        {0, 2, +1, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},    {0, 3, +1, 4, {0, 1, 2, 3, 50, 51, 52, 53, 8, 9}},
        {4, 4, -1, 0, {50, 51, 52, 53, 4, 5, 6, 7, 8, 9}}, {0, 0, -1, 6, {0, 1, 2, 3, 4, 5, 50, 51, 52, 53}},
        {4, 7, +1, 8, {52, 53, 2, 3, 4, 5, 6, 7, 50, 51}}, // round the end
        {6, 9, +1, 0, {50, 51, 52, 53, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& test : cases) {
        StockList list = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        grid_list_descriptor pages{.page = {.firstRow = test.firstRow, .rowCount = 4}, .visibleRows = 4};
        int asked = -1;
        const bool turned =
            TurnSortedPage(list, pages, test.position, test.direction, [&](const grid_page_request& page) {
                asked = page.firstRow;
                return StockList{50, 51, 52, 53};
            });
        EXPECT_EQ(turned, test.fetchedFirst >= 0) << test.position;
        EXPECT_EQ(asked, test.fetchedFirst) << test.position;
        EXPECT_EQ(list, test.after) << test.position;
    }
    StockList list = {0, 1, 2};
    grid_list_descriptor pages{.page = {.rowCount = 2}, .visibleRows = 2};
    EXPECT_FALSE(TurnSortedPage(list, pages, 1, +1, [](const grid_page_request&) { return StockList(); }));
    EXPECT_EQ(list, (StockList{0, 1, 2}));
}
