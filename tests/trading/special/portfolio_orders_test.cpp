#include "trading/special/portfolio_orders.h"

#include <gmock/gmock.h>

namespace {

TEST(PortfolioShares, AreWholeLotsCountedExactly)
{
    struct Case {
        double amount;
        double price;
        int quantity;
    };
    const Case cases[] = {
        {10100, 10.10, 1000}, // not 900, as a float quotient would have it
        {25000, 10.5, 2300},  {1000, 10.01, 0}, {1000, 0.00001, 0}, {33333.333, 7.77, 4200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuantityForAmount(c.amount, c.price), c.quantity) << c.amount << " at " << c.price;

    EXPECT_EQ(EqualQuantity(1000, 3), 300);
    EXPECT_EQ(EqualQuantity(250, 3), 0);
    EXPECT_EQ(SharePercentText(3), "33");
    EXPECT_EQ(SharePercentText(7), "14");
}

TEST(PortfolioPrices, TakeTheLevelOfTheSideOrThePreviousClose)
{
    WtLine quote;
    quote.SetItemValue(FieldId::LastPrice, "10.00")
        .SetItemValue(FieldId::PreviousClose, "9.90")
        .SetItemValue(QuoteLevel(FieldId::BidPrice, 1), "9.98")
        .SetItemValue(QuoteLevel(FieldId::AskPrice, 4), "10.05");
    EXPECT_EQ(LevelPriceText(quote, 0, false), "10.00");
    EXPECT_EQ(LevelPriceText(quote, 2, true), "9.98");
    EXPECT_EQ(LevelPriceText(quote, 5, false), "10.05");
    EXPECT_EQ(LevelPriceText(quote, 1, false), "9.90");
}

} // namespace
