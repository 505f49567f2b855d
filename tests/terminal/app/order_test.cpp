#include "platform/bytes.h"
#include "support/environment.h"
#include "terminal/app/trading/order_window.h"
#include "terminal/app/trading/quick_order.h"
#include "terminal/quote_session/protocol/order_link.h"

namespace {

const SecurityId kShare{MARKET_SH, "600000"};

// The third bid has a price but no volume, and nothing is offered beyond the second ask.
quote_snapshot SampleQuote()
{
    return {.prevClose = 9.9F,
            .open = 9.95F,
            .last = 10,
            .volume = 1200,
            .amount = 1'200'000,
            .bidPrice = {9.99F, 9.98F, 9.97F},
            .bidVolume = {10, 20},
            .askPrice = {10.01F, 10.02F},
            .askVolume = {1, 2}};
}

TEST(QuickOrder, TakesThePriceAndVolumeOfItsLevel)
{
    stock_code_record record{.volumeUnit = 100, .market = MARKET_SH};
    record.code = kShare.code;
    const struct {
        int level;
        const char* price;
        int quantity;
    } cases[] = {{0, "10.00", 0},   {1, "9.99", 1000}, {2, "9.98", 3000}, {6, "10.01", 100},
                 {7, "10.02", 300}, {8, "10.00", 300}, {11, "10.00", 0},  {-1, "10.00", 0}};
    for (const auto& [level, price, quantity] : cases) {
        const QuickOrder order = ProposeQuickOrder(record, SampleQuote(), level, true);
        EXPECT_EQ(order.price, price) << level;
        EXPECT_EQ(order.quantity, quantity) << level;
    }
    EXPECT_EQ(ProposeQuickOrder(record, SampleQuote(), 2, false).quantity, 0);
    EXPECT_EQ(ProposeQuickOrder(record, {.prevClose = 9.9F}, kBestAskLevel, true).price, "9.90");
}

TEST(OrderWindow, RecordsHaveTheirFieldsInPlace)
{
    const QByteArray compact = EncodeOrderQuote(OrderQuoteForm::Compact, kShare, SampleQuote());
    ASSERT_EQ(compact.size(), 120);
    EXPECT_EQ(compact.left(8), QByteArray("\1"
                                          "600000",
                                          8));
    const auto floatAt = [&](int offset) { return ByteReader(compact).At(offset).F32(); };
    EXPECT_EQ(floatAt(12), 10);
    EXPECT_EQ(floatAt(20), 9.98F);
    EXPECT_EQ(floatAt(24), 0);
    EXPECT_EQ(ByteReader(compact).At(40).I32(), 20);
    EXPECT_EQ(floatAt(56), 10.01F);

    const QByteArray integer = EncodeOrderQuote(OrderQuoteForm::Integer, kShare, SampleQuote());
    ASSERT_EQ(integer.size(), 120);
    for (const auto& [word, value] :
         {std::pair(0, 10000), {2, 9900}, {5, 1200000}, {6, 120000}, {7, 9990}, {12, 10010}, {17, 1000}, {23, 200}})
        EXPECT_EQ(ByteReader(integer).At(4 * word).I32(), value) << word;
    EXPECT_EQ(integer.mid(108), QByteArray("MURV600000\0", 12));
}

TEST(OrderWindow, GetsOnlyChangesAndIsForgottenOnceGone)
{
    int sent = 0;
    BindOrderWindow(kShare, OrderQuoteForm::Compact, [&](const QByteArray&) { return ++sent < 2; });
    quote_snapshot quote = SampleQuote();
    g_orderLink.OnQuote(kShare, quote);
    g_orderLink.OnQuote(kShare, quote);
    EXPECT_EQ(sent, 1);

    quote.last = 10.01F;
    g_orderLink.OnQuote(kShare, quote);
    EXPECT_EQ(sent, 2);
    EXPECT_FALSE(g_orderLink.sendToWindow);
}

} // namespace
