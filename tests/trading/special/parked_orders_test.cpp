#include "trading/special/parked_orders.h"

#include "support/trading/trading_fixture.h"
#include "trading/session/trade_session.h"

#include <gmock/gmock.h>

namespace {

TEST(ParkedInput, IsCheckedInTheOrderTheUserFillsIt)
{
    struct Case {
        parked_input input;
        std::optional<ParkedField> field;
    };
    const Case cases[] = {
        {{"60000", "10", "100"}, ParkedField::Code},         {{"000000", "10", "100"}, ParkedField::Code},
        {{"600000", "", "100"}, ParkedField::Price},         {{"600000", "10000", "100"}, ParkedField::Price},
        {{"600000", "0", "100"}, ParkedField::Price},        {{"600000", "9999.99", ""}, ParkedField::Quantity},
        {{"600000", "9999.99", "0"}, ParkedField::Quantity}, {{"600000", "9999.99", "100"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<parked_problem> problem = CheckParkedInput(c.input);
        EXPECT_EQ(problem ? std::optional(problem->field) : std::nullopt, c.field) << c.input.price.toStdString();
    }
}

TEST(ParkedLimits, WarnOutsideThemExceptForAWarrantThatTheCentreGaveNone)
{
    const parked_limits limits{"11.00", "9.00", false};
    EXPECT_EQ(ParkedLimitWarning("600000", 11.01, limits), "交易价格高于涨停价,");
    EXPECT_EQ(ParkedLimitWarning("600000", 8.99, limits), "交易价格低于跌停价,");
    EXPECT_EQ(ParkedLimitWarning("600000", 11.00, limits), "");
    EXPECT_EQ(ParkedLimitWarning("580001", 12.00, limits), "");
    EXPECT_EQ(ParkedLimitWarning("580001", 12.00, {"11.00", "9.00", true}), "交易价格高于涨停价,");
    EXPECT_EQ(ParkedLimitWarning("600000", 12.00, {"", "9.00", false}), "");
}

class ParkedStockOrders : public TradingFixture {};

TEST_F(ParkedStockOrders, GoOutAsStoredWithBondLotsInSheets)
{
    LogIn();
    parked_order bond;
    bond.code = "010107";
    bond.holderCode = "A100000002";
    bond.accountType = 1;
    bond.quantity = 5;
    bond.price = 101.5F;
    bond.unit = int32_t(ParkedUnit::Lots);
    const trade_order request = MakeRequest(ParkedStockOrder(bond));
    EXPECT_EQ(request.quantity, 50);
    EXPECT_EQ(request.unit, OrderUnit::Sheets);
    EXPECT_EQ(request.holder.code, "A100000002");
    EXPECT_FLOAT_EQ(float(request.price), 101.5F);

    // A shareholder that the account no longer has gives way to the account's own of the market.
    parked_order stock = bond;
    stock.code = "000001";
    stock.holderCode = "A999999999";
    stock.unit = int32_t(ParkedUnit::Shares);
    stock.quantity = 300;
    const trade_order shares = MakeRequest(ParkedStockOrder(stock));
    EXPECT_EQ(shares.quantity, 300);
    EXPECT_EQ(shares.unit, OrderUnit::Shares);
    EXPECT_EQ(shares.holder.type, AccountType::ShenzhenA);
}

TEST(ParkedReport, NamesTheReasonOnlyAfterAFailure)
{
    EXPECT_TRUE(ParkedBatchReport(3, 3, "").startsWith("预埋单交易完成,总共交易次数3,成功3次,\r\n\r\n是否需要刷新?"));
    EXPECT_TRUE(ParkedBatchReport(3, 2, "不行")
                    .startsWith("预埋单交易完成,总共交易次数3,成功2次,\r\n证券系统返回的可能原因:不行\r\n\r\n"));
}

} // namespace
