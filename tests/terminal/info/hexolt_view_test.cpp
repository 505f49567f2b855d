#include "terminal/info/hexolt_view.h"

#include "support/terminal/securities.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/securities/ranges.h"

using namespace testing;

TEST(ChangeDistribution, EachChangeFallsIntoOneRangeAndABoundIntoTheOneNearerToNoChange)
{
    const std::pair<float, int> cases[] = {
        {-10, 0},   {-9.01f, 0}, {-9, 1},    {-7, 2}, {-5, 3}, {-3, 4}, {-1, 5}, {-0.01f, 5}, {0, 6},
        {0.01f, 7}, {1, 7},      {1.01f, 8}, {3, 8},  {5, 9},  {7, 10}, {9, 11}, {9.5f, 12},  {44, 12},
    };
    for (const auto& [percent, range] : cases)
        EXPECT_EQ(ChangeRangeOf(percent), range) << percent;
    EXPECT_EQ(ChangeRangeLabel(0), "<-9");
    EXPECT_EQ(ChangeRangeLabel(kUnchangedRange), "0");
    EXPECT_EQ(ChangeRangeLabel(12), ">9");
}

namespace {

class AdvancedQuotes : public SecuritiesTest {
protected:
    static void Quote(StockIndex stock, float prevClose, float last)
    {
        quote_snapshot quote{};
        quote.prevClose = prevClose;
        quote.last = last;
        SetTestQuote(stock, quote);
    }
};

} // namespace

TEST_F(AdvancedQuotes, TheDistributionCountsTheASharesThatTradedAndSetsAsideTheOthers)
{
    const StockList shares = GetCategoryStocks(kCategoryAShares);
    for (const StockIndex stock : shares)
        Quote(stock, 0, 0);
    Quote(kShBank, 8, 8.8f);   // +10%
    Quote(kShSteel, 4, 4);     // unchanged
    Quote(kSzBank, 10, 9.85f); // -1.5%
    Quote(kSzVanke, 7.5f, 0);  // no trade yet

    CHexoltView view;
    const change_distribution& counted = view.Distribution();
    EXPECT_EQ(counted.Rising(), 1);
    EXPECT_EQ(counted.Falling(), 1);
    EXPECT_EQ(counted.counts[12], 1);
    EXPECT_EQ(counted.counts[kUnchangedRange], 1);
    EXPECT_EQ(counted.counts[4], 1);
    EXPECT_EQ(counted.suspended, int(shares.size()) - 3);

    // A stock chosen in the view is marked in its range; only its one function is known.
    EXPECT_TRUE(view.StockLine().isEmpty());
    EXPECT_TRUE(view.ShowStock(kSzBank));
    EXPECT_EQ(view.GetCurrentStock(), kSzBank);
    EXPECT_EQ(view.StockLine(), "000001 平安银行  9.85  -1.50%  在 -3~-1% 的 1 家之中");
    EXPECT_TRUE(view.ShowStock(kSzVanke));
    EXPECT_EQ(view.StockLine(), "000002 万 科Ａ  未成交");
    EXPECT_FALSE(view.ShowStock(kNoStock));
    EXPECT_EQ(SendMsg(&view, UM_EXEC_FUNCTION, kDistributionFunction), 1);
    EXPECT_EQ(SendMsg(&view, UM_EXEC_FUNCTION, 7), 0);
}

// The view below the trading bar on a small screen, and its stock line at the foot.
TEST_F(AdvancedQuotes, TheBarsShowInALowView)
{
    for (const StockIndex stock : GetCategoryStocks(kCategoryAShares))
        Quote(stock, 10, 10.5f); // all in 3~5
    CHexoltView view;
    view.ShowStock(kShBank);
    for (const int height : {130, 200, 400}) {
        view.resize(700, height);
        const QImage picture = view.grab().toImage();
        const QColor bar = g_drawKit.GetFill(KitFill::UpBar);
        int filled = 0;
        for (int y = 0; y < picture.height(); ++y)
            filled += picture.pixelColor(picture.width() * 9 / 13 + 20, y) == bar;
        EXPECT_GE(filled, height / 5) << height;
    }
}
