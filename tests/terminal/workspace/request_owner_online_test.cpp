#include "support/terminal/online.h"

#include "platform/messages.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/workspace/request_owner.h"

TEST_F(OnlineTest, AnswerReachesTheWindowThatAsked)
{
    Prices().SetPrice(Prices().Get(MARKET_SH, "600000"), Record("600000")->prevClose);
    const std::optional<quote_snapshot> quote = FetchQuote(Record("600000"));
    ASSERT_TRUE(quote.has_value());
    EXPECT_FLOAT_EQ(quote->last, Record("600000")->prevClose);
    EXPECT_GT(Record("600000")->tradableShares, 0);
    EXPECT_FALSE(g_stockTable->DsRecords().empty());

    GoOffline();
    EXPECT_EQ(Record("600000")->Name(), "浦发银行");
}
