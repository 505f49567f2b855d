// What the function trees, the keys and the pages open. The numbers also stand in the user's and the centre's settings.
#pragma once

#include <cstdint>

enum class PageId : int32_t {
    Unset = -1, // as the start page: none was chosen
    None = 0,
    Blank = 999, // as the start page: the user wants none

    ListedFunds = 2015,

    MarginBuy = 2100,
    ShortSell = 2101,
    BuyToCover = 2102,
    SurplusTransfer = 2103,
    ReturnShares = 2104,
    CollateralTransfer = 2105,
    RepayCash = 2111,

    ConditionalOrder = 2202,
    FuturesStatement = 2203,
    FuturesOrder = 2204,
    ParkedFuturesOrders = 2205,

    Buy = 2300,
    Sell = 2301,
    BatchBuy = 2302,
    BatchSell = 2303,
    ParkedOrders = 2304,
    BuyAndSell = 2305,
    MarketBuy = 2307,
    MarketSell = 2308,
    ConvertibleBonds = 2312,
    PortfolioBasket = 2313,
    CustomPortfolio = 2314,
    PortfolioOrder = 2315,
    ChangePassword = 2316,
    HolderList = 2317,
    SecurityService = 2318,
    DesignatedTrading = 2324,
    WarrantExercise = 2345,
    Agreements = 2347,
    BookedFundSubscription = 2355,
    BankTransfer = 2357,
    BankBalance = 2358,
    ClientInfo = 2361,

    OpenWealthAccount = 2400,
    JoinWealth = 2401,
    LeaveWealth = 2402,

    FundSubscription = 2600,
    FundPurchase = 2601,
    FundRedemption = 2602,
    FundDividendMethod = 2603,
    FundConversion = 2604,
    OpenFundAccount = 2606,
    BookedFundPurchase = 2609,
    BookedFundRedemption = 2610,

    EtfBasket = 2702,
    EtfOrder = 2703,
    EtfStockSubscription = 2708,

    FirstWebPage = 2800,
    LastWebPage = 2850,
    StockDiagnosis = 2851,
    AccountDiagnosis = 2852,
    StockPool = 2854,
    WarningOrders = 2856,
    Notices = 2857,
    WebUserBinding = 2858,
};

// A query's id holds its function, which is a StructId or kFundsAndPositionsFunction, and an index that tells the
// trees' items of one function apart.
constexpr PageId QueryPageId(auto function, int index)
{
    return PageId(int(function) << 16 | (index & 0xFFFF));
}

constexpr bool IsQueryPage(PageId id)
{
    return int(id) > 0xFFFF;
}

// Of any other page, its id.
constexpr int FunctionOf(PageId id)
{
    return IsQueryPage(id) ? int(id) >> 16 : int(id);
}

// The positions under the money lines. It is no struct of the centre's.
constexpr int kFundsAndPositionsFunction = 2327;

constexpr PageId kFundsAndPositionsPage = QueryPageId(kFundsAndPositionsFunction, 2);
constexpr PageId kCancelListPage = QueryPageId(1100, 3);

// The indexes of the lists from which fund and wealth orders, subscriptions and ETF orders are cancelled; no other
// item has them.
constexpr int kFundCancelIndex = 50;
constexpr int kWealthCancelIndex = 80;
constexpr int kSubscriptionCancelIndex = 100;
constexpr int kEtfCancelIndex = 105;

constexpr bool IsCancelListIndex(int index)
{
    return index == kFundCancelIndex || index == kWealthCancelIndex || index == kSubscriptionCancelIndex ||
           index == kEtfCancelIndex;
}

constexpr int QueryIndexOf(PageId id)
{
    return int(id) & 0xFFFF;
}
