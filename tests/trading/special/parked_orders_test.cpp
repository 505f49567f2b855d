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
    // A quantity of none is asked for as one not typed; "12.5" is there, and invalid.
    const std::pair<parked_input, const char*> texts[] = {
        {{"600000", "10", ""}, "请输入交易数量!"},
        {{"600000", "10", "12.5", true, true, false}, "输入的交易数量无效!"},
        {{"600000", "10", "0"}, "请输入交易数量!"},
        {{"600000", "10", "000"}, "请输入交易数量!"},
    };
    for (const auto& [input, text] : texts)
        EXPECT_EQ(CheckParkedInput(input)->text, text) << input.quantity.toStdString();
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
    // The confirmation names the shareholder that goes out, not the one that was stored.
    EXPECT_EQ(ParkedConfirmationText(stock),
              "你确定要以股东 " + shares.holder.code + " 买入'000001'吗?\r\n价格:101.50\r\n数量:300股");
    EXPECT_EQ(ParkedConfirmationText(bond), "你确定要以股东 A100000002 买入'010107'吗?\r\n价格:101.50\r\n数量:5手");
}

TEST(FuturesParkedOrders, KeepWhatTheFormHeldWithTheDeliveryMonthOfTheContract)
{
    const futures_parked_order order = MakeFuturesParkedOrder({.contract = "IF2409",
                                                               .direction = 1,
                                                               .openClose = 1,
                                                               .price = 3521.4,
                                                               .lots = 2,
                                                               .tradingCode = "F100000001",
                                                               .seat = "8801",
                                                               .exchange = 20,
                                                               .hedge = true},
                                                              20240611);
    EXPECT_EQ(order.date, 20240611);
    EXPECT_EQ(order.contract.Text(), "IF2409");
    EXPECT_EQ(order.deliveryMonth.Text(), "2409");
    EXPECT_EQ(order.direction, 1);
    EXPECT_EQ(order.openClose, 1); // 平仓
    EXPECT_EQ(order.hedge, 1);     // 保值
    EXPECT_EQ(order.exchange.Text(), "20");
    EXPECT_EQ(order.sent, 0);
    EXPECT_EQ(order.lots, 2);

    EXPECT_EQ(CheckFuturesParkedInput({"IF24", "3500", "1"})->text, "请输入六位合约代码!");
    EXPECT_EQ(CheckFuturesParkedInput({"IF2409", "", "1"})->field, ParkedField::Price);
    EXPECT_FALSE(CheckFuturesParkedInput({"IF2409", "3500", "1"}));
}

TEST(FuturesParkedOrders, GoOutAsStoredWithEveryDecimalOfThePrice)
{
    futures_parked_input input{.contract = "IF2409",
                               .direction = 1,
                               .openClose = 1,
                               .price = 3521.375,
                               .lots = 2,
                               .tradingCode = "F100000001",
                               .seat = "8801",
                               .exchange = 20,
                               .hedge = true};
    const futures_parked_order closing = MakeFuturesParkedOrder(input, 20240611);
    const futures_order order = ParkedFuturesOrder(closing);
    EXPECT_EQ(order.direction, OrderOperation::Sell);
    EXPECT_EQ(order.openClose, 1);
    EXPECT_EQ(order.hedge, 1);
    EXPECT_EQ(order.contract, "IF2409");
    EXPECT_EQ(order.holder, shareholder(AccountType(20), "F100000001"));
    EXPECT_EQ(order.seat, "8801");
    EXPECT_EQ(order.price, "3521.375");
    EXPECT_EQ(order.quantity, 2);
    EXPECT_THAT(FuturesParkedOrderCells(closing),
                testing::ElementsAre("20240611", "IF2409", "卖出", "平仓", "3521.375", "2", "F100000001", "8801", "20",
                                     "2409", "保值", "未发送", "0"));
    // The panel's price and lots go out as typed.
    const futures_order typed = ParkedFuturesOrder(closing, "3522.5", 1);
    EXPECT_EQ(typed.price, "3522.5");
    EXPECT_EQ(typed.quantity, 1);

    input.price = 3521.4;
    EXPECT_EQ(ParkedFuturesOrder(MakeFuturesParkedOrder(input, 20240611)).price.toDouble(), 3521.4);
    EXPECT_TRUE(ParkedBatchReport({.attempts = 2, .successes = 1, .reason = "不行"}, ParkedKind::Futures)
                    .contains("\r\n期货系统返回的可能原因:不行"));
}

TEST(ParkedReport, NamesTheReasonOnlyAfterAFailure)
{
    EXPECT_TRUE(ParkedBatchReport({.attempts = 3, .successes = 3})
                    .startsWith("预埋单交易完成,总共交易次数3,成功3次,\r\n\r\n是否需要刷新?"));
    EXPECT_TRUE(ParkedBatchReport({.attempts = 3, .successes = 2, .reason = "不行"})
                    .startsWith("预埋单交易完成,总共交易次数3,成功2次,\r\n证券系统返回的可能原因:不行\r\n\r\n"));
    // An order without an answer is no refusal: the user is sent to the day's orders.
    EXPECT_TRUE(ParkedBatchReport({.attempts = 3, .successes = 2, .unknown = 1})
                    .startsWith("预埋单交易完成,总共交易次数3,成功2次,\r\n其中1笔委托没有收到应答,可能已经委托成功,"
                                "请查询当日委托!\r\n\r\n"));
}

} // namespace
