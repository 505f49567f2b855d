#include "support/terminal/online.h"

#include "platform/messages.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/workspace/request_owner.h"

namespace {

struct QuoteWindow : QObject, MessageReceiver {
    MsgResult ProcessMsg(int message, MsgParam, MsgParam) override
    {
        if (message == UM_HQ_ANSWER)
            quote = g_quoteProtocol->ReadQuote(stock);
        return 1;
    }

    RequestOwner requests{this, SerialOwner::RankingWindow};
    const stock_code_record* stock = nullptr;
    std::optional<quote_snapshot> quote;
};

} // namespace

TEST_F(OnlineTest, AnswerReachesTheWindowThatAsked)
{
    Prices().SetPrice(Prices().Get(MARKET_SH, "600000"), Record("600000")->prevClose);
    QuoteWindow window;
    window.stock = Record("600000");
    window.requests.Stamp(1);
    ASSERT_TRUE(g_quoteProtocol->RequestQuote(window.stock));
    ASSERT_TRUE(Eventually([&] { return window.quote.has_value(); }));
    EXPECT_FLOAT_EQ(window.quote->last, window.stock->prevClose);
    EXPECT_GT(window.stock->tradableShares, 0);
    EXPECT_FALSE(g_stockTable->DsRecords().empty());

    GoOffline();
    EXPECT_EQ(Record("600000")->Name(), "浦发银行");
}
