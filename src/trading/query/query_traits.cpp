#include "trading/query/query_traits.h"

#include "platform/clock.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

namespace {

using enum StructId;

// The types that the centre's function list can give a query.
constexpr int kNoInputType = 1;
constexpr int kPeriodType = 2;
constexpr int kPeriodAndHolderType = 5;

int TypeOf(int function)
{
    const auto& functions = g_serverOptions.queryFunctions;
    const auto found = std::ranges::find(functions, function, &query_function::id);
    return found == functions.end() ? 0 : found->inputKind;
}

bool IsWembTransferList(StructId query)
{
    return query == BankTransfers && g_edition == Edition::Wemb;
}

bool NeedsNoInput(StructId query)
{
    // Those without a name are lists that only some centres have.
    return IsOneOf(query, {SubscriptionOrders,
                           Positions,
                           CancellableOrders,
                           TodayOrders,
                           TodayTrades,
                           PendingOrders,
                           OrderSummary,
                           ProfitAndLoss,
                           TradeSummary,
                           OtherOrders,
                           OtherHoldings,
                           FuturesPositions,
                           FuturesContracts,
                           FuturesMoneyMovements,
                           FundShares,
                           FundList,
                           FundCompanies,
                           AccountExtras,
                           PlanFundList,
                           TodayFundOrders,
                           FundPlans,
                           WealthShares,
                           TodayWealthOrders,
                           WealthList,
                           WealthAccounts,
                           EtfStrategies,
                           EtfBasketOrderDetails,
                           PortfolioHoldings,
                           PortfolioOrders,
                           PortfolioTrades,
                           PortfolioSummary,
                           PortfolioHistoryDetails,
                           PortfolioOrderDetails,
                           PortfolioTradeDetails,
                           AccountSummary}) ||
           IsOneOf(int(query), {3200, 3202, 3208, 3210, 3212, 3214});
}

bool CoversPeriod(StructId query)
{
    return IsOneOf(query, {HistoryOrders, DayOrders, HistoryTrades, DayTrades, MoneyMovements, MoneyHistory,
                           Settlements, FundOrders, FundTrades, FundDividends, DividendMethod, FundHistory,
                           FundSettlements, WealthOrders, WealthTrades, PortfolioHistory}) ||
           IsOneOf(int(query), {3204, 3206});
}

InputLayout LayoutOf(StructId query, int type, bool fundCancelList)
{
    if (type == kNoInputType || (type <= 0 && (fundCancelList || NeedsNoInput(query))))
        return InputLayout::None;
    if (IsWembTransferList(query) || type == kPeriodType || type == kPeriodAndHolderType ||
        (type <= 0 && CoversPeriod(query)) || IsOneOf(query, {AllotmentNumbers, Allotments}))
        return InputLayout::DateRange;
    if (IsOneOf(query, {EtfComponents, EtfComponentHoldings, EtfBasketOrders, EtfBasketTrades}))
        return InputLayout::Index;
    return InputLayout::Transfer;
}

RowAction ActionOf(StructId query)
{
    const bool cancelsFromToday = g_serverOptions.fundCancelUsesTodayQuery;
    switch (query) {
    case Positions: return RowAction::Sell;
    case FundShares: return RowAction::Redeem;
    case CancellableOrders:
    case TodayOrders:
    case PendingOrders: return RowAction::CancelOrder;
    case Allotments: return RowAction::GiveUp;
    case FundOrders:
    case WealthOrders: return cancelsFromToday ? RowAction::None : RowAction::CancelFundOrder;
    case TodayFundOrders:
    case TodayWealthOrders: return cancelsFromToday ? RowAction::CancelFundOrder : RowAction::None;
    case SubscriptionOrders:
    case EtfBasketOrders:
    case PortfolioOrders: return RowAction::CancelSubscription;
    default: return RowAction::None;
    }
}

std::optional<StructId> DetailsOf(StructId query)
{
    switch (query) {
    case EtfBasketOrders: return EtfBasketOrderDetails;
    case PortfolioOrders: return PortfolioOrderDetails;
    case PortfolioTrades: return PortfolioTradeDetails;
    case PortfolioHistory: return PortfolioHistoryDetails;
    default: return std::nullopt;
    }
}

bool MayCache(StructId query)
{
    if (IsOneOf(query, {FundOrders, WealthOrders}))
        return g_serverOptions.fundCancelUsesTodayQuery;
    return !IsWembTransferList(query) && !IsOneOf(query, {FundTrades, WealthTrades});
}

} // namespace

query_traits TraitsOf(PageId id)
{
    const int type = TypeOf(FunctionOf(id));
    const int index = QueryIndexOf(id);
    query_traits traits;
    traits.fundsAndPositions = FunctionOf(id) == kFundsAndPositionsFunction;
    const StructId query = traits.query = traits.fundsAndPositions ? Positions : StructId(FunctionOf(id));
    traits.fundCancelList = (index == kFundCancelIndex && IsOneOf(query, {FundOrders, TodayFundOrders})) ||
                            (index == kWealthCancelIndex && IsOneOf(query, {WealthOrders, TodayWealthOrders}));
    traits.etfCancelList = IsOneOf(index, {kSubscriptionCancelIndex, kEtfCancelIndex}) &&
                           IsOneOf(query, {SubscriptionOrders, EtfBasketOrders});
    traits.checkBoxes =
        traits.fundCancelList || traits.etfCancelList || IsOneOf(query, {CancellableOrders, Allotments});
    traits.layout = LayoutOf(query, type, traits.fundCancelList);
    traits.offersHolder = type == kPeriodAndHolderType || IsOneOf(query, {HolderQuery, EtfComponentHoldings});
    traits.offersCurrency = IsOneOf(query, {BankTransfers, MoneyMovements, MoneyHistory, Settlements}) &&
                            !CurrentSession().futuresOnly && !IsWembTransferList(query) &&
                            (query != BankTransfers || !g_serverOptions.hideTransferQueryMoney);
    traits.showsMoney = traits.fundsAndPositions || query == FundShares;
    traits.action = ActionOf(query);
    traits.cachesHistory = g_serverOptions.cacheHistory && traits.layout == InputLayout::DateRange && MayCache(query);
    traits.details = DetailsOf(query);
    return traits;
}

std::pair<QDate, QDate> DefaultPeriod(StructId query)
{
    const bool history = IsOneOf(query, {HistoryOrders, HistoryTrades, MoneyHistory, Settlements}) ||
                         (query == FundOrders && g_serverOptions.fundCancelUsesTodayQuery);
    const QDate end = Clock::Now().date().addDays(history && g_serverOptions.historyUntilYesterday ? -1 : 0);
    const bool oneDay = IsOneOf(query, {DayOrders, DayTrades, WealthTrades, FuturesMoneyMovements}) ||
                        (query == FundTrades && g_edition != Edition::Wemb) || IsWembTransferList(query);
    return {oneDay ? end : end.addDays(-qint64(g_serverOptions.defaultHistoryDays)), end};
}
