#include "trading/orders/stock_order.h"

#include "trading/session/settings/trade_settings.h"

#include <gmock/gmock.h>

namespace {

// Which switch splits which order, and by which volume: a repo sale by the repo's own, whichever switch is on.
TEST(OrderSplitting, EachKindSplitsByItsOwnSwitchAndARepoSaleByAnyOfThem)
{
    struct Case {
        const char* what;
        BondKind bond;
        OrderSide side;
        bool stockOn, repoOn, bondOn;
        int quantity;
        int volume; // of a piece; 0 for an order that goes whole
    };
    using enum BondKind;
    using enum OrderSide;
    const Case cases[] = {
        {"share, its switch", None, Buy, true, false, false, 25'000, 20'000},
        {"share, the bond's switch", None, Buy, false, false, true, 25'000, 0},
        {"share of the volume exactly", None, Sell, true, false, false, 20'000, 0},
        {"bond, its switch", Treasury, Sell, false, false, true, 45'000, 30'000},
        {"bond, the share's switch", Treasury, Buy, true, false, false, 45'000, 0},
        {"repo sale, the share's switch", Repo, Sell, true, false, false, 15'000, 10'000},
        {"repo sale, the bond's switch", Repo, Sell, false, false, true, 15'000, 10'000},
        {"repo sale, its own switch", Repo, Sell, false, true, false, 15'000, 10'000},
        {"repo sale, no switch", Repo, Sell, false, false, false, 15'000, 0},
        {"repo purchase, every switch", Repo, Buy, true, true, true, 15'000, 0},
    };
    const trade_settings before = g_tradeSettings;
    for (const Case& c : cases) {
        g_tradeSettings.stockSplitting = {c.stockOn, 2};
        g_tradeSettings.repoSplitting = {c.repoOn, 1};
        g_tradeSettings.bondSplitting = {c.bondOn, 3};
        const stock_order order{.side = c.side, .security = {.code = "201001", .bond = c.bond}, .quantity = c.quantity};
        EXPECT_EQ(SplitVolume(order), c.volume) << c.what;
    }
    g_tradeSettings = before;
}

// The centre's own list of kinds: the first five are Shenzhen's, the next two Shanghai's, and an entry without a name
// or a code is none.
TEST(MarketOrderKinds, AreTheCentresWhereItNamesThem)
{
    const auto names = [](AccountType type) {
        QStringList shown;
        for (const order_kind& kind : MarketOrderKinds(type))
            shown << kind.name + '=' + QString::number(kind.code);
        return shown;
    };
    const QString before = g_serverOptions.marketOrderKinds;
    g_serverOptions.marketOrderKinds = "A,1;B,2";
    EXPECT_THAT(names(AccountType::ShenzhenA), testing::ElementsAre("A=1", "B=2"));
    EXPECT_THAT(names(AccountType::ShanghaiA), testing::IsEmpty());
    g_serverOptions.marketOrderKinds = "A;,2;B,3;;C,x;D,4;E,5;F,6";
    EXPECT_THAT(names(AccountType::ShenzhenA), testing::ElementsAre("B=3"));
    EXPECT_THAT(names(AccountType::ShanghaiA), testing::ElementsAre("D=4", "E=5"));
    g_serverOptions.marketOrderKinds.clear();
    EXPECT_THAT(names(AccountType::ShanghaiA), testing::ElementsAre("五档即成剩撤=4", "五挡即成转限价=6"));
    g_serverOptions.marketOrderKinds = before;
}

// The warnings that close a confirmation: the page of two orders names no limit price, and doubts the order's success
// only where it shows a maximum.
TEST(OrderConfirmation, WarnsOfTheDayOrOfTheAccountAlone)
{
    struct Case {
        const char* what;
        double price;
        int quantity;
        bool holderFits;
        std::optional<int64_t> maximum;
        const char* all;
        const char* ofTheAccount;
    };
    const Case cases[] = {
        {"nothing doubtful", 10, 100, true, 500, "", ""},
        {"no shareholder, no maximum",
         10,
         100,
         false,
         {},
         "没有选择对应市场的股东,交易可能不会成功!",
         "没有选择对应市场的股东,"},
        {"no shareholder, a maximum", 10, 100, false, 500, "没有选择对应市场的股东,交易可能不会成功!",
         "没有选择对应市场的股东,交易可能不会成功!"},
        {"above the limit", 11.5, 100, true, {}, "买入价格高于涨停价,交易可能不会成功!", ""},
        {"beyond the maximum", 10, 600, true, 500, "买入数量大于最大可买,交易可能不会成功!",
         "买入数量大于最大可买,交易可能不会成功!"},
    };
    for (const Case& c : cases) {
        const stock_order order{.security = {.code = "600000", .market = kShanghai},
                                .name = "浦发银行",
                                .holder = {AccountType::ShanghaiA, "A100000001"},
                                .price = c.price,
                                .quantity = c.quantity};
        const order_bounds bounds{
            .prevClose = 10, .limitUp = 11, .limitDown = 9, .maximum = c.maximum, .holderFits = c.holderFits};
        const QString head = "操作类别: 买入\r\n股票代码: 600000  浦发银行 \r\n委托价格: " + PriceText(c.price, 2) +
                             "\r\n委托数量: " + QString::number(c.quantity) +
                             "股\r\n委托方式: 限价委托\r\n股东代码: A100000001\r\n\r\n"
                             "(如果股东代码有误，请选择正确的股东.)\r\n\r\n";
        EXPECT_EQ(ConfirmationText(order, bounds), head + c.all) << c.what;
        EXPECT_EQ(ConfirmationText(order, bounds, OrderWarnings::OfTheAccount), head + c.ofTheAccount) << c.what;
    }
}

} // namespace
