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

} // namespace
