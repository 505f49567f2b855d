// The checks and confirmations of the margin and futures orders, which need no window.

#include "trading/session/requests/order_requests.h"
#include "trading/special/futures_order.h"
#include "trading/special/margin_order.h"
#include "trading/special/parked_orders.h"

#include <gmock/gmock.h>

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

namespace {

const margin_business& Business(PageId page)
{
    return *FindMarginBusiness(page);
}

TEST(MarginOrder, InputsAreCheckedInTheOrderThatTheUserSeesThem)
{
    struct Case {
        PageId page;
        margin_input input;
        QString refusal; // empty when it passes
    };
    const Case cases[] = {
        {PageId::MarginBuy, {"", "", ""}, "请输入证券代码!"},
        {PageId::MarginBuy, {"60000", "10", "100"}, "输入的证券代码无效!"},
        {PageId::MarginBuy, {"0036", "", "100"}, "请输入交易价格!"},
        {PageId::MarginBuy, {"600000", "0", "100"}, "输入的交易价格无效!"},
        {PageId::MarginBuy, {"600000", "10", ""}, "请输入交易数量!"},
        {PageId::MarginBuy, {"600000", "10", "0"}, "输入的交易数量无效!"},
        {PageId::MarginBuy, {"600000", "10", "100"}, ""},
        // A text that does not fit its edit is refused whole, never read as its digits.
        {PageId::MarginBuy, {"6000a0", "10", "100", false}, "输入的证券代码无效!"},
        {PageId::MarginBuy, {"600000", "10.5a", "100", true, false}, "输入的交易价格无效!"},
        {PageId::MarginBuy, {"600000", "10", "12.5", true, true, false}, "输入的交易数量无效!"},
        {PageId::RepayCash, {"", "", "12.555", true, true, false}, "输入的还款金额无效!"},
        {PageId::ReturnShares, {"600000", "", "100"}, ""}, // no price is asked for
        {PageId::RepayCash, {"", "", ""}, "请输入还款金额!"},
        {PageId::RepayCash, {"", "", "0"}, "输入的还款金额无效!"},
        {PageId::RepayCash, {"", "", "."}, "输入的还款金额无效!"},
        {PageId::RepayCash, {"", "", "1200.50"}, ""},
    };
    for (const Case& each : cases) {
        const auto refusal = CheckMarginInput(Business(each.page), each.input);
        EXPECT_EQ(refusal ? refusal->text : QString(), each.refusal) << each.input.code.toStdString();
    }
}

TEST(MarginOrder, TheConfirmationShowsThePriceWithTheSecurityDecimalsAndWarnsAboveTheMaximum)
{
    stock_order order{.security = {.code = "580000", .market = 1, .decimals = 3},
                      .name = "权证",
                      .holder = {AccountType::ShanghaiA, "A500000001"},
                      .price = 1.234,
                      .quantity = 300};
    order = MakeMarginOrder(Business(PageId::MarginBuy), order, 0, {});
    const QString text = MarginConfirmationText(Business(PageId::MarginBuy), order, 200);
    EXPECT_THAT(text.toStdString(), HasSubstr("操作类别: 融资买入\r\n股票代码: 580000\r\n股票名称: 权证\r\n委托价格: "
                                              "1.234\r\n委托数量: 300股.\r\n股东代码: A500000001\r\n\r\n"));
    EXPECT_THAT(text.toStdString(), EndsWith("委托数量大于最大可交易数量,交易可能不会成功!"));
    EXPECT_THAT(MarginConfirmationText(Business(PageId::MarginBuy), order, 300).toStdString(),
                Not(HasSubstr("最大可交易")));

    const trade_order sent = MakeRequest(order);
    EXPECT_EQ(sent.operation, OrderOperation::MarginBuy);
    EXPECT_EQ(sent.price, 1.234);
    EXPECT_EQ(sent.orderKind, -1);
}

TEST(MarginOrder, ATransferNamesItsDirectionAndARepaymentItsAmountAsTyped)
{
    stock_order order{.security = {.code = "600036", .market = 1}, .quantity = 100};
    const margin_business& transfer = Business(PageId::CollateralTransfer);
    order = MakeMarginOrder(transfer, order, 1, {});
    EXPECT_THAT(MarginConfirmationText(transfer, order, {}).toStdString(), HasSubstr("操作类别: 划出\r\n"));
    EXPECT_THAT(MarginConfirmationText(transfer, order, {}).toStdString(), Not(HasSubstr("委托价格")));
    EXPECT_EQ(MakeRequest(order).orderKind, 1);

    const margin_business& repayment = Business(PageId::RepayCash);
    const stock_order cash = MakeMarginOrder(repayment, order, 0, "1200.50");
    EXPECT_EQ(MarginConfirmationText(repayment, cash, {}), "操作类别: 现金还款\r\n还款金额: 1200.50 元\r\n\r\n");
    const trade_order sent = MakeRequest(cash);
    EXPECT_EQ(sent.amount, "1200.50");
    EXPECT_EQ(sent.code, "");
    EXPECT_EQ(sent.price, 0);
    EXPECT_EQ(sent.operation, OrderOperation::RepayInCash);
}

TEST(MarginOrder, BondLotsGoOutAsSheets)
{
    stock_order order{.security = {.code = "010107", .market = 1, .unit = OrderUnit::Lots}, .quantity = 12};
    order = MakeMarginOrder(Business(PageId::ShortSell), order, 0, {});
    EXPECT_THAT(MarginConfirmationText(Business(PageId::ShortSell), order, {}).toStdString(),
                HasSubstr("委托数量: 12手."));
    const trade_order sent = MakeRequest(order);
    EXPECT_EQ(sent.quantity, 120);
    EXPECT_EQ(sent.unit, OrderUnit::Sheets);
}

TEST(FuturesOrder, InputsAreCheckedInOrderAndNameTheOpenOrClose)
{
    struct Case {
        futures_input input;
        QString refusal;
    };
    const Case cases[] = {
        {{-1, 0, "IF2701", "", "1", "1"}, "请选择开仓方向!"},
        {{0, 1, "", "", "1", "1"}, "请输入合约代码!"},
        {{0, 2, "IF2701", "", "", "1"}, "请输入平今价格!"},
        {{1, 0, "IF2701", "", "0", "1"}, "输入的开仓价格无效!"},
        {{1, 1, "IF2701", "", "3850.2", ""}, "请输入平仓数量!"},
        {{1, 1, "IF2701", "", "3850.2", "0"}, "输入的平仓数量无效!"},
        {{1, 1, "IF2701", "", "3850.2", "2"}, ""},
        {{0, 0, "IF2701", "", "3850.2345", "2", false}, "输入的开仓价格无效!"},
        {{0, 0, "IF2701", "", "3850.2", "1.5", true, false}, "输入的开仓数量无效!"},
    };
    for (const Case& each : cases) {
        const auto refusal = CheckFuturesInput(each.input);
        EXPECT_EQ(refusal ? refusal->text : QString(), each.refusal);
        EXPECT_FALSE(refusal && refusal->contractMisfit);
    }
    // A contract that does not fit is refused by its field, in the standard words after its caption.
    const auto misfit = CheckFuturesInput({0, 0, "IF27.01", "", "3850.2", "1", true, true, false});
    ASSERT_TRUE(misfit);
    EXPECT_TRUE(misfit->contractMisfit);
    EXPECT_EQ(misfit->input, futures_refusal::Input::Contract);
    // The confirmation names all that the order carries: the trading code and the hedge flag too, and the price with
    // three decimals.
    futures_input order{1, 2, "IF2701", "股指2701", "3850.2", "2"};
    order.tradingCode = "F500000001";
    order.hedge = 1;
    EXPECT_EQ(FuturesConfirmationText(order),
              "买卖方向: 卖出\r\n开 平 仓: 平今\r\n合约代码: IF2701 股指2701\r\n委托价格: "
              "3850.200\r\n委托数量: 2 \r\n交易编码: F500000001\r\n投机保值: "
              "保值\r\n\r\n");
    const futures_order parked{.direction = OrderOperation::Buy,
                               .contract = "SR2705",
                               .holder = {AccountType::None, "F500000002"},
                               .price = "5000",
                               .quantity = 3};
    EXPECT_EQ(ParkedFuturesConfirmationText(parked),
              "买卖方向: 买入\r\n开 平 仓: 开仓\r\n合约代码: SR2705\r\n委托价格: "
              "5000\r\n委托数量: 3 \r\n交易编码: F500000002\r\n投机保值: 投机\r\n");
}

// A futures price has the two decimals of the quotes, and keeps a third that it was given.
TEST(FuturesOrder, APriceShowsTwoDecimalsOrTheThirdItHas)
{
    for (const auto& [price, shown] : {std::pair{68550.0, "68550.00"},
                                       {3512.125, "3512.125"},
                                       {3512.25, "3512.25"},
                                       {3850.2, "3850.20"},
                                       {0.5, "0.50"}})
        EXPECT_EQ(FuturesPriceText(price), shown) << price;
}

} // namespace
