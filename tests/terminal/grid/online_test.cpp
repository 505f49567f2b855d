// The quote list on the practice servers.
#include "platform/clock.h"
#include "support/terminal/online.h"
#include "terminal/core/common/program_state.h"
#include "terminal/grid/quote_list.h"
#include "terminal/quote_session/protocol/wire.h"

#include <QScopedValueRollback>

using namespace std::chrono_literals;

namespace {

class LiveQuoteListTest : public WithQuoteList<OnlineTest> {
protected:
    void AwaitPage() const
    {
        ASSERT_TRUE(Eventually([this] { return !Grid().IsAwaitingQuotes(); }));
    }

    // Has the timer's refresh bring a new price of that stock.
    void MovePrice(const QString& code, double price)
    {
        Clock::Advance(10s);
        Prices().SetPrice(*Prices().Find(MARKET_SH, code), price);
        ASSERT_TRUE(
            Eventually([&] { return std::abs(g_stockTable->GetQuote(Record(code)).last - price) < kMinPrice; }));
    }

    // Changes the answer to a page, whichever of its forms the server is asked for.
    void RewritePages(const practice::PacketServer::Rewriter& rewriter)
    {
        for (const BodyCode code : {BodyCode::GridPage, BodyCode::GridPageWithFundCategory, BodyCode::PeriodGridPage})
            Quotes().Rewrite(int(code), rewriter);
    }

    StockList SortedStocks() const
    {
        StockList stocks = Grid().GetStockList();
        std::ranges::sort(stocks);
        return stocks;
    }
};

} // namespace

TEST_F(LiveQuoteListTest, PagesTurnedFasterThanTheAnswersEndOnTheRightOne)
{
    Open();
    const StockList all = SortedStocks();
    ClickCaption("现价");
    for (int page = 0; page < 3; ++page)
        Press(Qt::Key_PageDown);
    AwaitPage();
    const StockList fourth = Grid().GetScreenStocks();

    Press(Qt::Key_PageUp, Qt::ControlModifier);
    for (int page = 0; page < 3; ++page) {
        AwaitPage();
        Press(Qt::Key_PageDown);
    }
    AwaitPage();
    EXPECT_EQ(Grid().GetScreenStocks(), fourth);
    EXPECT_EQ(SortedStocks(), all);

    std::vector<double> prices;
    for (const QString& text : Texts("现价").first(Grid().Cursor().LastRow() + 1))
        prices.push_back(text.toDouble());
    EXPECT_TRUE(std::ranges::is_sorted(prices, std::greater()));
    EXPECT_GT(prices.back(), 0);
}

TEST_F(LiveQuoteListTest, AShortPageLosesAndDoublesNoStock)
{
    Open();
    AwaitPage();
    const StockList all = SortedStocks();
    bool cut = false;
    RewritePages([&cut](QByteArray answer) {
        cut = true;
        answer[2] = 3; // the count
        return answer;
    });
    ClickCaption("涨幅%");
    AwaitPage();
    EXPECT_TRUE(cut);
    EXPECT_EQ(SortedStocks(), all);
}

TEST_F(LiveQuoteListTest, ASectorKeepsItsOrderAndAChangedPriceBlinks)
{
    const StockList own = {Index("600839"), Index("000001", MARKET_SZ), Index("600000")};
    SetBlockMembers(BlockId::Own(), own);
    Open({kCategoryOwnStocks});
    AwaitPage();

    const double close = Record("600000")->prevClose;
    std::vector<bool> framed;
    for (int step = 1; step <= 4; ++step) {
        MovePrice("600000", close + step * 0.05);
        framed.push_back(Grid().GetScreenCell(2, ColumnOf("现价")).framed);
    }
    EXPECT_THAT(framed, testing::ElementsAre(true, false, true, false));
    EXPECT_EQ(Grid().GetStockList(), own);
}

TEST_F(LiveQuoteListTest, PricesKeepComingWhileADownloadRuns)
{
    SetBlockMembers(BlockId::Own(), {Index("600000")});
    Open({kCategoryOwnStocks});
    AwaitPage();
    const QScopedValueRollback downloading(g_downloadingData, true);
    MovePrice("600000", Record("600000")->prevClose + 0.07);
}
